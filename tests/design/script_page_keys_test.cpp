// The page's keys and the timeline's clipboard: Ctrl+X, C and V on the pivot shown, Escape on
// both surfaces, and sequences, pause points and the show audio travelling between scripts.

#include "design/script_page.h"
#include "placement_surface/clipboard_records.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/sequence_placement_item.h"
#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using PlacementSurface::placement_item;
using PlacementSurface::placement_item_z_order;
using testing::timeline_bench;

// Drives a script page through page_key_down on a timeline bench and checks what the clipboard,
// the site plan and the timeline hold afterwards. Control+C, X and V act according to the pivot
// header the view shows at that moment, so the header has to be set before the key is pressed.
// Copy and cut write records to the bench's clipboard, and paste turns them back into items. A
// paste's results are read only once the bench's ui queue has run, and for audio the background
// queue runs before it.
struct keys_fixture : ::testing::Test {
    timeline_bench bench;
    script_page& page = bench.page();

    std::shared_ptr<placement_item> selected_rectangle()
    {
        page.site_plan_rectangle_add(5, 5, 10, 10, {}, placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0,
                                     {0, 0, 0, 255}, {255, 255, 255, 255});
        auto item = page.site_plan_placement_items().back();
        page.site_plan_placement_surface().recursively_select(*item, 0, 0, 1, 1);
        return item;
    }
    // Sets only the view's header; the page is not told, so the key handler has to find it there
    // when the key arrives.
    void show_pivot(std::string header) { bench.shown().pivot_headers["script_pivot"] = std::move(header); }
    // True means the page took the key. Copy, cut and paste return false even when they acted.
    bool press(page_key key, bool control) { return page.page_key_down({key, control}); }
    std::size_t rectangles_on_the_plan() const
    {
        const auto& items = page.site_plan_placement_items();
        return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const auto& item) {
            return std::dynamic_pointer_cast<PlacementSurface::rectangle_placement_item>(item) != nullptr;
        }));
    }
    // Selecting adds to what is already selected: two calls for two sequences leave both in the
    // group that a copy picks up.
    void select_bar_of(const std::shared_ptr<DataModels::sequence>& s)
    {
        page.timeline_placement_surface().recursively_select(*PlacementSurface::coverage_placement_item(s->coverage_item),
                                                             0, 0, 1, 1);
    }
};

TEST_F(keys_fixture, control_x_c_and_v_act_on_the_clipboard_of_the_pivot_shown)
{
    struct row {
        const char* header;
        page_key key;
        bool control;
        std::size_t clipboard_after;  // the clipboard starts with one record of another kind
        std::size_t rectangles_after;  // one selected rectangle to begin with
    };
    // A size of 0 in the Design rows shows that a copy replaces the old content even when it finds
    // nothing: the rectangle selected on the site plan does not count there, so 1 record becomes
    // 0.
    const std::vector<row> rows{
        {"Design", page_key::c, true, 0, 1},       // nothing selected on the timeline
        {"&design", page_key::c, true, 0, 1},      // mnemonic and case as the tab may show them
        {"Site plan", page_key::c, true, 1, 1},    // the rectangle copied
        {"Site plan", page_key::x, true, 1, 0},    // and cut
        {"Site plan", page_key::v, true, 1, 1},    // the other record has no item to paste
        {"Site plan", page_key::c, false, 1, 1},   // no Control, no copy
        {"Positions", page_key::c, true, 1, 1},    // another pivot
        {"Positions", page_key::v, true, 1, 1},
    };
    for (const auto& r : rows) {
        // A new bench for each row, since a cut or a copy would otherwise leave its rectangle
        // count and clipboard to the next.
        timeline_bench fresh;
        auto& p = fresh.page();
        p.site_plan_rectangle_add(5, 5, 10, 10, {}, placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0,
                                  {0, 0, 0, 255}, {255, 255, 255, 255});
        p.site_plan_placement_surface().recursively_select(*p.site_plan_placement_items().back(), 0, 0, 1, 1);
        // An audio record is a kind the site plan does not paste, so Control+V there must leave
        // the one rectangle as the only one.
        fresh.clipboard = {std::any(PlacementSurface::clipboard_audio_file{})};
        fresh.shown().pivot_headers["script_pivot"] = r.header;
        EXPECT_FALSE(p.page_key_down({r.key, r.control})) << r.header << ": the key is not taken";
        EXPECT_EQ(fresh.clipboard.size(), r.clipboard_after) << r.header << " " << static_cast<int>(r.key);
        const auto& items = p.site_plan_placement_items();
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(items.begin(), items.end(),
                                                         [](const auto& item) {
                                                             return std::dynamic_pointer_cast<
                                                                        PlacementSurface::rectangle_placement_item>(item) !=
                                                                    nullptr;
                                                         })),
                  r.rectangles_after)
            << r.header << " " << static_cast<int>(r.key);
    }
}

TEST_F(keys_fixture, escape_with_or_without_control_cancels_on_both_surfaces_and_is_taken)
{
    const auto rectangle = selected_rectangle();
    const auto marker = page.timeline_marker_position_item();
    const double marker_before = marker->left_get();
    bench.grab_and_move({marker_before, 5.0}, {marker_before + 20.0, 5.0});
    ASSERT_NE(marker->left_get(), marker_before) << "the marker is being dragged";
    EXPECT_TRUE(press(page_key::escape, true));
    EXPECT_DOUBLE_EQ(marker->left_get(), marker_before) << "the drag is put back";
    // The rectangle was selected at the start, so an empty selection here is the work of Escape.
    EXPECT_TRUE(page.site_plan_placement_surface().get_selected_placement_items().empty());
    // Nothing is left to cancel by now, yet the key is still taken.
    EXPECT_TRUE(press(page_key::escape, false));
    EXPECT_FALSE(press(page_key::enter, false));
    // Neither a cancelled drag nor the rectangle added directly through the page counts as a
    // change.
    EXPECT_FALSE(page.changes_made());
}

TEST_F(keys_fixture, a_copied_group_keeps_its_timing_and_lands_at_the_pointer_with_new_numbers)
{
    const auto early = bench.put_sequence(20.0, {20.0}, 2.0, 10.0);
    const auto late = bench.put_sequence(30.0, {30.0}, 2.0, 40.0);
    select_bar_of(early);
    select_bar_of(late);
    show_pivot("Design");
    EXPECT_FALSE(press(page_key::c, true));
    ASSERT_EQ(bench.clipboard.size(), 2U);
    EXPECT_FALSE(page.changes_made()) << "a copy changes nothing";

    page.mouse_position(page.timeline_placement_surface(), 60.0, 0.0);
    // Read before the paste, which uses up this number and the one after it.
    const std::int32_t next = page.sequence_next();
    press(page_key::v, true);
    bench.ui.run_until_idle();
    // Sequences placed by the bench are not in this list, so the two found are the pasted ones.
    ASSERT_EQ(page.sequences_list().size(), 2U);
    // The earliest of the group lands at the pointer and the other keeps its distance: 20 and 30
    // become 60 and 60 + (30 - 20) = 70.
    EXPECT_DOUBLE_EQ(page.sequences_list()[0]->positions_initial_time(), 60.0);
    EXPECT_DOUBLE_EQ(page.sequences_list()[1]->positions_initial_time(), 70.0);
    EXPECT_EQ(page.sequences_list()[0]->sequence_number(), next);
    EXPECT_EQ(page.sequences_list()[1]->sequence_number(), next + 1);
    EXPECT_EQ(page.positions_list().size(), 1U) << "both pasted sequences use one new P1";
    EXPECT_TRUE(page.changes_made());
    EXPECT_EQ(bench.clipboard.size(), 2U) << "the clipboard stays for another paste";
}

TEST_F(keys_fixture, a_paste_during_the_preview_lands_at_the_clock_time)
{
    const auto copied = bench.put_sequence(20.0, {20.0}, 2.0, 10.0);
    select_bar_of(copied);
    show_pivot("Design");
    press(page_key::c, true);
    // The pointer is put somewhere else on purpose: a paste that followed it would land at 100
    // instead of the clock time.
    page.mouse_position(page.timeline_placement_surface(), 100.0, 0.0);
    page.timeline_play_button_pressed();
    bench.tick(25);
    // Taken after the last tick, so the clock still shows this time when the paste reads it.
    const double clock = page.timeline_playback_timer().time_get().time;
    press(page_key::v, true);
    bench.ui.run_until_idle();
    ASSERT_EQ(page.sequences_list().size(), 1U);
    EXPECT_DOUBLE_EQ(page.sequences_list()[0]->positions_initial_time(), clock);
    EXPECT_NE(clock, 100.0);
}

TEST_F(keys_fixture, cutting_the_waveform_removes_the_audio_and_pasting_puts_it_back_at_the_pointer)
{
    ASSERT_EQ(bench.load(bench.wav("show.wav", 4.0), 12.0), 0);
    page.timeline_placement_surface().recursively_select(*page.waveform_placement_item(), 0, 0, 1, 1);
    show_pivot("Design");
    // The record is made before the audio goes, which is why one paste can bring it back.
    press(page_key::x, true);
    EXPECT_FALSE(page.audio_file().has_value());
    ASSERT_EQ(bench.clipboard.size(), 1U);

    page.mouse_position(page.timeline_placement_surface(), 50.0, 0.0);
    press(page_key::v, true);
    // Background work first, then the ui queue, so that anything the load hands back to the ui is
    // run before the checks.
    bench.background.run_all();
    bench.ui.run_until_idle();
    ASSERT_TRUE(page.audio_file().has_value());
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->left_get(), 50.0);

    // A script that has audio keeps it; the record is passed over.
    const auto kept = page.audio_file();
    // The first paste left the record on the clipboard, so this one offers the same audio again.
    press(page_key::v, true);
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(page.audio_file(), kept);
}

TEST_F(keys_fixture, cue_items_alone_copy_nothing_and_empty_the_clipboard)
{
    const auto cue = bench.put_cue(10.0, 2.0);
    page.timeline_placement_surface().recursively_select(*cue, 0, 0, 1, 1);
    // Starts with one record, so that an empty clipboard at the end can only come from the copy.
    bench.clipboard = {std::any(PlacementSurface::clipboard_rectangle{})};
    show_pivot("Design");
    press(page_key::c, true);
    EXPECT_TRUE(bench.clipboard.empty());
}

}  // namespace
}  // namespace Skorvan
