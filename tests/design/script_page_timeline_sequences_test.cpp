// The timeline with sequences the editor made: a click on empty timeline adds one (at the click,
// or during playback at the clock time), an item click loads its sequence into the editor, the
// script's length follows its sequences, and view-as shows cues or sequences with the pause
// points always shown.
#include "design/script_page.h"

#include "model/sequence_step_function.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/timeline_placement_item.h"
#include "sequence_editor_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

using PlacementSurface::coverage_placement_item;
using PlacementSurface::visibility;
using testing::sequence_editor_fixture;

// The editor's fixture with the timeline laid out at half a second a pixel.
struct timeline_editor : sequence_editor_fixture {
    timeline_editor()
    {
        // The 600 pixels cover the 300 s the timeline shows at first.
        page.timeline_placement_grid_size_changed(600.0, 300.0);
        // The strip is as wide as the surface, so column n starts at n / 2 seconds.
        page.coverage().canvas_size_changed(600.0, 8.0);
        // The cue form names position A, so the page needs a position of that name.
        page.sequence_positions_list().add(script_position("A"));
    }
    // A single-cue form ready to be placed anywhere the click says.
    void type_single_cue() { type_cue("99", "A", "PN7"); }
    // The click is given in seconds, not pixels, and goes in as a click on the surface rather than
    // on an item, which is what makes it a click on empty timeline.
    void click_empty(double seconds) { page.mouse_clicked(page.timeline_placement_surface(), seconds, 100.0); }
};

TEST(script_page_timeline_sequences_test, a_click_on_empty_timeline_adds_the_editors_sequence_numbered_next_at_the_click)
{
    timeline_editor f;
    f.type_single_cue();
    // Read before the click, because the click uses this number and moves the page on to the next.
    const std::int32_t next = f.page.sequence_next();
    f.click_empty(42.0);
    // The number and all three time boxes are overwritten by the click, whatever the form held
    // before.
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], std::to_string(next));
    EXPECT_EQ(f.view.texts["sequence_positions_initial_time_textbox"], "00042.000");
    EXPECT_EQ(f.view.texts["sequence_positions_pause_point_time_textbox"], "00042.000");
    EXPECT_EQ(f.view.texts["sequence_positions_cue_time_textbox"], "00042.000");
    EXPECT_EQ(f.page.sequence_next(), next + 1);
    const auto added = f.page.sequence_find(next);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->generated_cues().size(), 1u);
    EXPECT_DOUBLE_EQ(added->generated_cues()[0]->cue_time(), 42.0);
    EXPECT_TRUE(f.page.changes_made());
    // As applying does, the typed material joins the database.
    EXPECT_EQ(f.bench.material.material_items.count(), 1u);
    // The strip and the texts follow: 3 s from 42 s over columns 84 to 89.
    EXPECT_TRUE(f.page.coverage().column_lit(84));
    EXPECT_TRUE(f.page.coverage().column_lit(89));
    // Column 90 would start at 45 s, where the burn has ended; the end is not part of the lit
    // range.
    EXPECT_FALSE(f.page.coverage().column_lit(90));
    EXPECT_EQ(f.view.texts["timeline_length"], "00045.000");
}

TEST(script_page_timeline_sequences_test, a_click_during_playback_adds_the_sequence_at_the_clock_time)
{
    timeline_editor f;
    f.type_single_cue();
    f.page.timeline_play_button_pressed();
    // The playback clock and the UI timers advance separately. The clock goes first, so the tick
    // fired by the next line finds 2.5 s; the 100 ms of timer time are not added to it.
    f.bench.monotonic.advance(std::chrono::milliseconds(2500));
    f.bench.ui.advance(std::chrono::milliseconds(100));
    const std::int32_t next = f.page.sequence_next();
    // Clicked far from the clock time, so a cue at 200 s would show that the click's position had
    // been used.
    f.click_empty(200.0);
    const auto added = f.page.sequence_find(next);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->generated_cues()[0]->cue_time(), 2.5, 1e-9);
    EXPECT_TRUE(f.page.timeline_playing());
    // Adding a sequence left the playback running, so the test ends it itself.
    f.page.timeline_stop_button_pressed();
}

TEST(script_page_timeline_sequences_test, an_invalid_editor_still_takes_the_number_and_the_time_but_adds_nothing)
{
    timeline_editor f;
    f.type_single_cue();
    // One field is spoilt after the form was filled in, so the angle is what keeps the sequence
    // from being added.
    f.view.texts["sequence_positions_cue_angle_textbox"] = "steep";
    const std::int32_t next = f.page.sequence_next();
    const std::size_t cues = f.page.script_cue_list().count();
    f.click_empty(30.0);
    // The number is used up although nothing was added, so sequence numbers may have gaps.
    EXPECT_EQ(f.page.sequence_next(), next + 1);
    EXPECT_EQ(f.view.texts["sequence_positions_cue_time_textbox"], "00030.000");
    EXPECT_TRUE(f.page.sequences_list().empty());
    EXPECT_TRUE(f.any_mark_shown());
    EXPECT_EQ(f.page.script_cue_list().count(), cues);
    EXPECT_TRUE(f.bench.material.material_items.empty());
    // The site plan's clicks add nothing.
    f.type_single_cue();
    f.page.mouse_clicked(f.page.site_plan_placement_surface(), 30.0, 30.0);
    // Still the value left by the timeline click: the click on the site plan took no number.
    EXPECT_EQ(f.page.sequence_next(), next + 1);
}

TEST(script_page_timeline_sequences_test, clicking_a_cue_a_sequence_bar_or_a_pause_point_loads_its_sequence)
{
    timeline_editor f;
    f.page.sequence_materials_list().add(f.database_material("m1"));
    // Sequence 4 gets three cues, so there is a cue other than the first to click on below.
    const auto looped = f.apply_loop("4", 3);
    ASSERT_NE(looped, nullptr);
    f.type_pause_point("8", "50");
    f.page.sequence_apply_pressed();
    const auto pause = f.page.sequence_find(8);
    ASSERT_NE(pause, nullptr);

    const auto bar = coverage_placement_item(looped->coverage_item);
    const auto cue = coverage_placement_item(looped->generated_cues()[1]->coverage_item);
    const auto mark = coverage_placement_item(pause->coverage_item);
    ASSERT_TRUE(bar && cue && mark);
    auto& timeline = f.page.timeline_placement_surface();
    // The bar comes after the pause point, so the 4 has to be loaded again over the 8. The box is
    // also emptied before each click, so a number left from an earlier one cannot pass.
    for (const auto& [item, number] : {std::pair{cue, "4"}, std::pair{mark, "8"}, std::pair{bar, "4"}}) {
        f.view.texts["sequence_number_textbox"] = "";
        f.page.item_clicked(timeline, item);
        EXPECT_EQ(f.view.texts["sequence_number_textbox"], number);
    }
    f.view.texts["sequence_number_textbox"] = "";
    // The marker belongs to no sequence, and the bar on the next line is reported through the site
    // plan; both must leave the box empty.
    f.page.item_clicked(timeline, f.page.timeline_marker_position_item());
    f.page.item_clicked(f.page.site_plan_placement_surface(), bar);
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], "");
}

TEST(script_page_timeline_sequences_test, the_script_is_as_long_as_its_latest_sequence_and_an_end_below_zero_counts_zero)
{
    timeline_editor f;
    auto early = std::make_shared<DataModels::sequence>(f.page.firing_pulse());
    early->set_positions_step_function(DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
    // A pause point at -5 s ends below zero, and as the sole sequence it would make the length
    // negative if that end were taken as it is.
    early->set_positions_initial_time(-5.0);
    f.page.sequence_add(early, nullptr, std::numeric_limits<double>::quiet_NaN(), nullptr);
    f.page.timeline_view_all_pressed();
    EXPECT_EQ(f.view.texts["timeline_length"], "00000.000");
    // With a length of zero the window still spans one second, so it never has zero width here.
    EXPECT_DOUBLE_EQ(f.page.timeline_visible_to(), 1.0);

    f.page.sequence_materials_list().add(f.database_material("m1", 2.0));
    f.apply_loop("4", 3);  // from 10 s, three cues a second apart, each burning 2 s
    f.page.timeline_view_all_pressed();
    // The cues start at 10, 11 and 12 s, and the last one burns until 14 s; the pause point at -5
    // s no longer matters.
    EXPECT_EQ(f.view.texts["timeline_length"], "00014.000");
    EXPECT_DOUBLE_EQ(f.page.timeline_visible_to(), 14.0);
}

TEST(script_page_timeline_sequences_test, view_as_shows_cues_or_sequences_and_the_pause_points_always)
{
    timeline_editor f;
    f.page.sequence_materials_list().add(f.database_material("m1"));
    const auto looped = f.apply_loop("4", 2);
    f.type_pause_point("8", "50");
    f.page.sequence_apply_pressed();
    const auto bar = coverage_placement_item(looped->coverage_item);
    const auto cue = coverage_placement_item(looped->generated_cues()[0]->coverage_item);
    const auto mark = coverage_placement_item(f.page.sequence_find(8)->coverage_item);
    ASSERT_TRUE(bar && cue && mark);
    // Before the toggle is pressed the timeline shows sequences, with the cues collapsed.
    EXPECT_EQ(bar->user_visibility(), visibility::visible);
    EXPECT_EQ(cue->user_visibility(), visibility::collapsed);

    // The test sets the checked state itself before the press, since the page's handler acts on
    // that state: checked means cues, unchecked sequences.
    f.view.checked_["timeline_view_as_toggle_button"] = true;
    f.page.timeline_view_as_toggle_button_pressed();
    EXPECT_EQ(bar->user_visibility(), visibility::collapsed);
    EXPECT_EQ(cue->user_visibility(), visibility::visible);
    // The pause point has no cue to take its place, so it stays visible while the sequence bar is
    // hidden.
    EXPECT_EQ(mark->user_visibility(), visibility::visible);

    f.view.checked_["timeline_view_as_toggle_button"] = false;
    f.page.timeline_view_as_toggle_button_pressed();
    EXPECT_EQ(bar->user_visibility(), visibility::visible);
    EXPECT_EQ(cue->user_visibility(), visibility::collapsed);
    EXPECT_EQ(mark->user_visibility(), visibility::visible);
}

}  // namespace
}  // namespace Skorvan
