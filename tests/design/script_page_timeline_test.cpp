// The timeline of a script page: the texts beside it, the window commands, the strip it redraws,
// the preview playback on the page's clock (a manual monotonic source here) and the switch
// between sequence and cue view.
#include "design/script_page.h"

#include "placement_surface/cue_placement_item.h"
#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::recording_script_page_view;
using testing::script_page_fakes;
using testing::timeline_bench;

// --- Texts ---------------------------------------------------------------------------------------

TEST(script_page_timeline_test, before_the_page_has_loaded_no_timeline_text_is_written)
{
    // The page is built by hand because the timeline bench hands out one whose texts have already
    // been written.
    script_page_fakes fakes;
    // Handlers that do nothing, declared before the page so that they outlive it.
    struct : script_events {
        void script_event_close(script_page&) override {}
        void script_event_change_title(script_page&, const std::string&) override {}
    } events;
    script_page page(fakes.log, events, fakes.material_groups, fakes.position_groups, fakes.material, fakes.app_settings,
                     std::nullopt, fakes.clipboard, fakes.services);
    recording_script_page_view view;
    page.attach_view(&view);
    // Both commands already move the window, to 0 to 1 s and then one second on; just the texts
    // wait for the page to load.
    page.timeline_view_all_pressed();
    page.timeline_scroll_right_button_pressed();
    EXPECT_FALSE(view.texts.contains("timeline_length"));
    EXPECT_FALSE(view.texts.contains("timeline_visible_from_textbox"));
    page.page_is_loaded();
    EXPECT_EQ(view.texts["timeline_length"], "00000.000");
    // The start of 1 s comes from the scroll before loading, so the window was changed then and
    // not reset by the load.
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "00001.000");
    // The view was declared after the page and is destroyed first, so the page has to be done with
    // it before the scope ends.
    page.destroy();
}

TEST(script_page_timeline_test, an_empty_script_shows_zero_length_and_audio_makes_it_as_long_as_its_end)
{
    timeline_bench bench;
    auto& view = bench.shown();
    EXPECT_EQ(view.texts["timeline_length"], "00000.000");
    EXPECT_EQ(view.texts["timeline_marker_time"], "00000.000");
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "00000.000");
    EXPECT_EQ(view.texts["timeline_visible_to_textbox"], "00300.000");
    EXPECT_EQ(view.texts["audio_duration_text"], "00000.000");
    EXPECT_EQ(view.texts["audio_cue_in_text"], "00000.000");

    // A result of 0 means the audio was loaded. Placed at 30 s and 180 s long, it ends at 210 s.
    ASSERT_EQ(bench.load(bench.wav("show.wav", 180.0), 30.0), 0);
    bench.page().timeline_view_all_pressed();
    EXPECT_EQ(view.texts["timeline_length"], "00210.000");
    EXPECT_EQ(view.texts["audio_duration_text"], "00180.000");
    EXPECT_EQ(view.texts["audio_cue_in_text"], "00030.000");
    EXPECT_DOUBLE_EQ(bench.page().timeline_visible_to(), 210.0);
}

TEST(script_page_timeline_test, a_range_box_with_the_focus_keeps_what_the_user_is_typing)
{
    timeline_bench bench;
    auto& view = bench.shown();
    view.texts["timeline_visible_from_textbox"] = "12";
    view.focused = "timeline_visible_from_textbox";
    bench.page().timeline_scroll_right_button_pressed();
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "12");
    // The window now runs from 1 to 301 s, yet this box keeps its old text: focus in either box
    // holds back both.
    EXPECT_EQ(view.texts["timeline_visible_to_textbox"], "00300.000");
    view.focused = "timeline_visible_to_textbox";
    bench.page().timeline_scroll_right_button_pressed();
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "12");
    view.focused.clear();
    bench.page().timeline_scroll_right_button_pressed();
    // All three scrolls moved the window; the first two were not written until the focus had left
    // the boxes.
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "00003.000");
    EXPECT_EQ(view.texts["timeline_length"], "00000.000");
}

// --- Window commands ------------------------------------------------------------------------------

TEST(script_page_timeline_test, window_commands_move_the_surface_the_strip_and_the_range_boxes)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto& view = bench.shown();
    bench.put_cue(40, 20);

    bench.move(150.0, 5.0);  // the pointer's time is the zoom-to-cursor centre
    page.timeline_zoom_cursor_pressed();
    // Zooming narrows the 300 s to four fifths, 240 s, and centres them on the pointer at 150 s:
    // 30 to 270.
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 30.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 270.0);
    // The surface and the strip have to follow the page's window together, or the cues and their
    // coverage would stand at different times.
    EXPECT_DOUBLE_EQ(page.timeline_placement_surface().left_get(), 30.0);
    EXPECT_DOUBLE_EQ(page.timeline_placement_surface().width_get(), 240.0);
    EXPECT_DOUBLE_EQ(page.coverage().visible_start_time(), 30.0);
    EXPECT_DOUBLE_EQ(page.coverage().visible_duration(), 240.0);
    EXPECT_EQ(view.texts["timeline_visible_from_textbox"], "00030.000");
    ASSERT_EQ(page.coverage().items().size(), 1u);
    // 0.4 s a column from 30 s: the cue burns over columns 25 to 74.
    EXPECT_TRUE(page.coverage().column_lit(25));
    EXPECT_TRUE(page.coverage().column_lit(74));
    // The cue ends at 60 s, and (60 - 30) / 0.4 is 75, the first column after it.
    EXPECT_FALSE(page.coverage().column_lit(75));

    // The width stays at 240 s, so a marker outside the window moves it without narrowing it;
    // centring on 0 would start at -120.
    page.timeline_zoom_marker_pressed();  // the marker at 0, outside: centred, clamped at 0
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 0.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 240.0);

    page.timeline_scroll_right_button_pressed();
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 1.0);
    page.timeline_scroll_left_button_pressed();
    // The second scroll to the left meets the limit at 0. The end stays at 240, so the window is
    // stopped and not shortened.
    page.timeline_scroll_left_button_pressed();
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 0.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 240.0);

    page.timeline_view_all_pressed();  // the cue is no sequence: an empty script spans a second
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 0.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 1.0);
}

TEST(script_page_timeline_test, a_refused_range_shows_the_mark_and_keeps_the_window_until_the_next_success)
{
    // `shown_from` and `shown_to` are the window after the attempt; for a refused range that is
    // still the first window, 0 to 300.
    struct row {
        std::string from;
        std::string to;
        bool taken;
        double shown_from;
        double shown_to;
    };
    // The first two rows mark the limit: a range of exactly one second is refused, one a
    // millisecond longer is taken. A typed start may lie below zero, unlike one reached by zooming
    // or scrolling.
    const std::vector<row> rows{
        {"0", "1", false, 0, 300},
        {"0", "1.001", true, 0, 1.001},
        {"-5", "10", true, -5, 10},
        {"five", "10", false, 0, 300},
    };
    for (const auto& r : rows) {
        // A new bench for each row, so a refused range is compared with the first window and not
        // with that of the row before.
        timeline_bench bench;
        auto& view = bench.shown();
        view.texts["timeline_visible_from_textbox"] = r.from;
        view.texts["timeline_visible_to_textbox"] = r.to;
        bench.page().timeline_visible_range_apply_pressed();
        EXPECT_EQ(view.visible("timeline_range_err_image"), !r.taken) << r.from << " " << r.to;
        EXPECT_DOUBLE_EQ(bench.page().timeline_visible_from(), r.shown_from);
        EXPECT_DOUBLE_EQ(bench.page().timeline_visible_to(), r.shown_to);
        if (!r.taken) {
            // The mark goes with the next window command that succeeds, not just with a valid
            // range typed in.
            bench.page().timeline_scroll_right_button_pressed();
            EXPECT_FALSE(view.visible("timeline_range_err_image"));
        }
    }
}

// --- Playback -------------------------------------------------------------------------------------

double marker_at(script_page& page) { return page.timeline_marker_position_item()->left_get(); }

// Grabs the marker at 1 s and moves the pointer by `seconds`, so a marker that starts at 0 ends
// exactly there: for 5, from 1 to 6. It works from the marker's first position; a marker elsewhere
// would not be under the grab.
void put_marker(timeline_bench& bench, double seconds)
{
    // Dragged there by the user before playing.
    bench.grab_and_move({1.0, 5.0}, {seconds + 1.0, 5.0});
    bench.let_go({seconds + 1.0, 5.0});
}

TEST(script_page_timeline_test, playing_moves_the_marker_to_the_clock_on_every_tick_and_stop_puts_it_back)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto& view = bench.shown();
    put_marker(bench, 5.0);
    ASSERT_DOUBLE_EQ(marker_at(page), 5.0);

    page.timeline_play_button_pressed();
    EXPECT_TRUE(page.timeline_playing());
    // The user must not drag items while the clock moves the marker, so the surface is locked
    // until the stop.
    EXPECT_FALSE(page.timeline_placement_surface().interaction_allowed());
    EXPECT_FALSE(page.audio_playing_preview());  // no audio: silent
    for (int i = 1; i <= 3; ++i) {
        bench.tick();
        // Each tick is 0.1 s of clock time. The tolerance covers the rounding of tenths in
        // floating point.
        EXPECT_NEAR(marker_at(page), 5.0 + 0.1 * i, 1e-9);
    }
    EXPECT_EQ(view.texts["timeline_cursor"], "00005.300");
    bench.move(100.0, 5.0);  // while playing the pointer is not shown
    EXPECT_EQ(view.texts["timeline_cursor"], "00005.300");

    page.timeline_stop_button_pressed();
    EXPECT_FALSE(page.timeline_playing());
    // Stopping returns the marker to where playing began, here 5 s, not to the start of the
    // timeline.
    EXPECT_DOUBLE_EQ(marker_at(page), 5.0);
    EXPECT_EQ(view.texts["timeline_marker_time"], "00005.000");
    EXPECT_TRUE(page.timeline_placement_surface().interaction_allowed());
    // Ticks after the stop show that no timer is left to move the marker.
    bench.tick(3);
    EXPECT_DOUBLE_EQ(marker_at(page), 5.0);
}

TEST(script_page_timeline_test, play_while_running_restarts_where_it_began_and_pause_resumes_from_the_marker)
{
    timeline_bench bench;
    auto& page = bench.page();
    put_marker(bench, 5.0);
    page.timeline_play_button_pressed();
    bench.tick(10);
    EXPECT_NEAR(marker_at(page), 6.0, 1e-9);

    page.timeline_play_button_pressed();  // running: back to 5 and on from there
    EXPECT_TRUE(page.timeline_playing());
    bench.tick(2);
    EXPECT_NEAR(marker_at(page), 5.2, 1e-9);

    // A paused preview still counts as playing; what tells it apart is the clock's rate of 0. That
    // is how the next press on play knows to resume instead of starting over.
    page.timeline_pause_button_pressed();
    EXPECT_TRUE(page.timeline_playing());
    EXPECT_EQ(page.timeline_playback_timer().time_get().rate, 0.0);
    bench.tick(5);
    EXPECT_NEAR(marker_at(page), 5.2, 1e-9);
    page.timeline_pause_button_pressed();  // paused: nothing changes
    EXPECT_TRUE(page.timeline_playing());

    page.timeline_play_button_pressed();  // paused: on from the marker
    // Resuming from 5.2 for three ticks gives 5.5; a restart would have given 5.3.
    bench.tick(3);
    EXPECT_NEAR(marker_at(page), 5.5, 1e-9);
    page.timeline_stop_button_pressed();
    // The pause did not move the place to return to: it is 5, where playing began, and not 5.2,
    // where it resumed.
    EXPECT_DOUBLE_EQ(marker_at(page), 5.0);
}

TEST(script_page_timeline_test, pause_or_stop_while_stopped_change_nothing)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto& view = bench.shown();
    // Counting the calls also catches a write that would leave the same text in the view.
    const int calls = view.calls;
    page.timeline_pause_button_pressed();
    page.timeline_stop_button_pressed();
    EXPECT_FALSE(page.timeline_playing());
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(bench.ui.running_timers(), 0u);
}

TEST(script_page_timeline_test, with_audio_a_player_follows_the_clock_with_every_channel_but_the_merged_one)
{
    timeline_bench bench;
    auto& page = bench.page();
    ASSERT_EQ(bench.load(bench.wav("show.wav", 2.0), 0.0), 0);
    ASSERT_EQ(page.timeline_waveform()->waveforms.size(), 2u);  // the channel, then the merged one

    page.timeline_play_button_pressed();
    EXPECT_TRUE(page.audio_playing_preview());
    // The player's graph appears with a delay, so the test waits for it. Waiting for the format as
    // well is what allows the next line to dereference it.
    ASSERT_TRUE(bench.audio.wait_until([](const auto& r) { return r.graphs_created == 1 && r.last_input_format; }));
    // The file has one channel; with the merged waveform sent along, the player would have been
    // given two.
    EXPECT_EQ(bench.audio.snapshot().last_input_format->channels, 1);

    page.timeline_pause_button_pressed();  // paused: the player stays
    EXPECT_TRUE(page.audio_playing_preview());
    page.timeline_play_button_pressed();
    // Still the first graph: pausing and resuming keep the player, while the press on play during
    // playback below replaces it.
    EXPECT_EQ(bench.audio.snapshot().graphs_created, 1u);

    page.timeline_play_button_pressed();  // running: a new player
    ASSERT_TRUE(bench.audio.wait_until([](const auto& r) { return r.graphs_created == 2; }));
    EXPECT_TRUE(page.audio_playing_preview());

    page.timeline_stop_button_pressed();
    EXPECT_FALSE(page.audio_playing_preview());
    // The player is gone for the page at once, but its graph is taken down later, so this is
    // waited for too.
    ASSERT_TRUE(bench.audio.wait_until([](const auto& r) { return r.graphs_alive == 0; }));
}

TEST(script_page_timeline_test, removing_audio_or_hiding_the_page_while_playing_stops_first)
{
    timeline_bench bench;
    auto& page = bench.page();
    put_marker(bench, 5.0);
    ASSERT_EQ(bench.load(bench.wav("show.wav", 2.0), 0.0), 0);
    page.timeline_play_button_pressed();
    bench.tick(4);
    page.audio_file_remove_pressed();
    EXPECT_FALSE(page.timeline_playing());
    EXPECT_FALSE(page.audio_playing_preview());
    EXPECT_DOUBLE_EQ(marker_at(page), 5.0);
    // The waveform is dropped after the playback has stopped, so no player is left reading it.
    EXPECT_EQ(page.timeline_waveform(), nullptr);

    // The same again without audio, this time ended by hiding the page. The marker must go back to
    // 5 s and no timer may run on behind a hidden page.
    page.timeline_play_button_pressed();
    bench.tick(4);
    page.becomes_inactive();
    EXPECT_FALSE(page.timeline_playing());
    EXPECT_DOUBLE_EQ(marker_at(page), 5.0);
    EXPECT_EQ(bench.ui.running_timers(), 0u);
}

TEST(script_page_timeline_test, destroyed_while_playing_the_tick_stops_and_nothing_reaches_the_view)
{
    timeline_bench bench;
    auto& page = bench.page();
    page.timeline_play_button_pressed();
    bench.tick();
    page.destroy();
    // Taken after destroy(), so the calls counted from here on could come just from a late tick or
    // a later command.
    const int calls = bench.shown().calls;
    bench.tick(5);
    EXPECT_EQ(bench.shown().calls, calls);
    EXPECT_EQ(bench.ui.running_timers(), 0u);
    // Commands on a destroyed page must do nothing: no playback starts and the view is not called.
    page.timeline_play_button_pressed();
    page.timeline_scroll_right_button_pressed();
    EXPECT_FALSE(page.timeline_playing());
    EXPECT_EQ(bench.shown().calls, calls);
}

// --- View as --------------------------------------------------------------------------------------

TEST(script_page_timeline_test, view_as_shows_cues_or_sequences_and_names_the_kind_shown)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto& view = bench.shown();
    const auto cue = bench.put_cue(10, 2);
    // The toggle works on the script's list of cues, so a cue that is merely placed on the surface
    // has to be added there as well.
    page.script_cue_list().add(bench.cues.back());

    view.checked_["timeline_view_as_toggle_button"] = true;
    page.timeline_view_as_toggle_button_pressed();
    EXPECT_EQ(view.texts["timeline_view_as_toggle_button"], "Cues");
    EXPECT_EQ(cue->user_visibility(), PlacementSurface::visibility::visible);
    // The kind that is hidden is the kind that cannot be selected, so the two change together with
    // the toggle.
    EXPECT_EQ(page.get_unselectable_types(page.timeline_placement_surface()),
              (script_page::item_types{PlacementSurface::placement_item_type_sequence}));

    view.checked_["timeline_view_as_toggle_button"] = false;
    page.timeline_view_as_toggle_button_pressed();
    EXPECT_EQ(view.texts["timeline_view_as_toggle_button"], "Sequences");
    EXPECT_EQ(cue->user_visibility(), PlacementSurface::visibility::collapsed);
    EXPECT_EQ(page.timeline_cues_visibility(), PlacementSurface::visibility::collapsed);
    EXPECT_EQ(page.get_unselectable_types(page.timeline_placement_surface()),
              (script_page::item_types{PlacementSurface::placement_item_type_cue}));
    // Collapsed cues still light the strip.
    page.coverage_redraw();
    // The strip has half a second a column, so the cue at 10 s starts in column 20.
    EXPECT_TRUE(page.coverage().column_lit(20));
}

}  // namespace
}  // namespace Skorvan
