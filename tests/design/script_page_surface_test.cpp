// What the timeline and the site plan report to a script page: pointer positions, the wheel,
// the kinds a band or automatic placement passes over, item clicks, and drags, with what each
// drag changes in the show and whether the script counts as changed.
#include "design/script_page.h"

#include "placement_surface/cue_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"
#include "placement_surface/timeline_placement_item.h"
#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::timeline_bench;

TEST(script_page_surface_test, each_surface_stores_its_own_pointer_position)
{
    timeline_bench bench;
    auto& page = bench.page();
    // The page tells the surfaces apart by the object passed in, so the same call stores a time
    // for the timeline and a left and top for the site plan.
    page.mouse_position(page.timeline_placement_surface(), 42.5, 3.0);
    EXPECT_DOUBLE_EQ(page.timeline_cursor_position(), 42.5);
    // The text is padded to five digits before the point and three after it.
    EXPECT_EQ(bench.shown().texts["timeline_cursor"], "00042.500");
    page.mouse_position(page.site_plan_placement_surface(), 12.0, 34.0);
    EXPECT_DOUBLE_EQ(page.timeline_cursor_position(), 42.5);
    EXPECT_DOUBLE_EQ(page.site_plan_position_left(), 12.0);
    EXPECT_DOUBLE_EQ(page.site_plan_position_top(), 34.0);
    // Goes through the canvas and the surface instead of calling the page directly, which shows
    // that the two are connected; x 100 arrives as time 100.
    bench.move(100.0, 5.0);  // a real move over the canvas
    EXPECT_DOUBLE_EQ(page.timeline_cursor_position(), 100.0);
}

TEST(script_page_surface_test, the_wheel_zooms_the_timeline_about_the_pointer_and_the_site_plan_is_not_handled)
{
    timeline_bench bench;
    auto& page = bench.page();
    // The pointer is put in the middle of the visible range 0 to 300, so zooming about it must
    // take the same amount from both ends.
    bench.move(150.0, 5.0);
    EXPECT_TRUE(bench.wheel(120.0, 150.0));  // forward: in
    // Zooming in keeps 80 percent of the range: 300 becomes 240, which is 120 to either side of
    // 150, hence 30 to 270.
    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 30.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 270.0);
    EXPECT_EQ(bench.shown().texts["timeline_visible_to_textbox"], "00270.000");
    // The sign is the reverse of the wheel's: a positive value here zooms out. The range grows by
    // a fifth, from 240 to 288.
    EXPECT_TRUE(page.zoom(page.timeline_placement_surface(), +1.0));
    EXPECT_DOUBLE_EQ(page.timeline_visible_to() - page.timeline_visible_from(), 288.0);
    // False tells the caller that the page did not use the wheel, and the timeline range must not
    // move either.
    EXPECT_FALSE(page.zoom(page.site_plan_placement_surface(), -1.0));
    EXPECT_DOUBLE_EQ(page.timeline_visible_to() - page.timeline_visible_from(), 288.0);
}

TEST(script_page_surface_test, each_surface_gets_its_own_kind_lists)
{
    timeline_bench bench;
    auto& page = bench.page();
    EXPECT_EQ(page.auto_position_ignore_types(page.timeline_placement_surface()),
              (script_page::item_types{PlacementSurface::placement_item_type_marker,
                                       PlacementSurface::placement_item_type_pause_point}));
    EXPECT_TRUE(page.auto_position_ignore_types(page.site_plan_placement_surface()).empty());
    EXPECT_EQ(page.get_unselectable_types(page.site_plan_placement_surface()),
              (script_page::item_types{PlacementSurface::placement_item_type_trajectory_zone,
                                       PlacementSurface::placement_item_type_graticule}));
    // Another surface (a printed site plan) gets nothing.
    PlacementSurface::surface_canvas canvas;
    PlacementSurface::placement_surface other(canvas, page);
    EXPECT_TRUE(page.get_unselectable_types(other).empty());
    EXPECT_TRUE(page.auto_position_ignore_types(other).empty());
    EXPECT_FALSE(page.zoom(other, -1.0));
    // The value 77 is used nowhere else in the test, so finding it in either position would mean
    // that the foreign surface had been taken for one of the page's own.
    page.mouse_position(other, 77.0, 77.0);
    EXPECT_NE(page.timeline_cursor_position(), 77.0);
    EXPECT_NE(page.site_plan_position_left(), 77.0);
    // Drags elsewhere than on the timeline change nothing here.
    const auto pause = bench.put_pause_point(50.0);
    const auto mark = PlacementSurface::coverage_placement_item(pause->coverage_item);
    // The item now stands at 60 while its pause point still says 50, so any handler that wrongly
    // took the item's place over into the show would be noticed below.
    mark->set_position(60.0, mark->top_get());
    page.movement_moving(page.site_plan_placement_surface(), {mark});
    page.movement_ended(other, {mark}, 10.0, 0.0);
    EXPECT_FALSE(page.changes_made());
    // On the site plan the dragged items moved themselves: the script changed, the timeline not.
    page.movement_ended(page.site_plan_placement_surface(), {mark}, 10.0, 0.0);
    EXPECT_DOUBLE_EQ(pause->positions_initial_time(), 50.0);
    EXPECT_TRUE(page.changes_made());
}

// --- Drags ----------------------------------------------------------------------------------------

TEST(script_page_surface_test, dragging_the_marker_rewrites_its_time_as_it_goes_and_changes_no_script)
{
    timeline_bench bench;
    auto& page = bench.page();
    // The marker starts at 0 and is grabbed one unit to the right of its left edge. That offset is
    // kept during the drag, so a pointer at 11 puts the marker at 10, and one at 21 puts it at 20.
    bench.grab_and_move({1.0, 5.0}, {11.0, 5.0});
    EXPECT_EQ(bench.shown().texts["timeline_marker_time"], "00010.000");
    bench.send(&PlacementSurface::pointer_input_interface::pointer_moved, 21.0, 5.0, true);
    EXPECT_EQ(bench.shown().texts["timeline_marker_time"], "00020.000");
    bench.let_go({21.0, 5.0});
    EXPECT_DOUBLE_EQ(page.timeline_marker_position_item()->left_get(), 20.0);
    // The marker is an aid for the eye and no part of the show, so moving it leaves the script
    // unchanged.
    EXPECT_FALSE(page.changes_made());
}

TEST(script_page_surface_test, dragging_the_waveform_moves_the_cue_in_text_and_changes_the_script)
{
    timeline_bench bench;
    auto& page = bench.page();
    // Dragging the audio has to be allowed first; the button's state is set before the file is
    // loaded and grabbed.
    bench.shown().checked_["timeline_audio_interaction_allowed_toggle_button"] = true;
    ASSERT_EQ(bench.load(bench.wav("show.wav", 20.0), 30.0), 0);
    // The file lasts 20 and starts at 30, so the waveform covers 30 to 50 and a grab at 35 hits
    // it. Moving by 10 puts its start at 40.
    bench.grab_and_move({35.0, 100.0}, {45.0, 100.0});
    EXPECT_EQ(bench.shown().texts["audio_cue_in_text"], "00040.000");
    bench.let_go({45.0, 100.0});
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->left_get(), 40.0);
    // The timeline length follows the end of the moved audio: 40 plus its 20.
    EXPECT_EQ(bench.shown().texts["timeline_length"], "00060.000");
}

TEST(script_page_surface_test, a_pause_point_follows_the_drag_and_escape_puts_its_time_back)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto pause = bench.put_pause_point(50.0);
    bench.grab_and_move({51.0, 150.0}, {61.0, 150.0});
    // The pause point's own time changes while the pointer is still down, unlike a sequence, which
    // waits for the end of the drag.
    EXPECT_DOUBLE_EQ(pause->positions_initial_time(), 60.0);
    // Cancelling has to restore the time the drag began with, because the moves have already
    // overwritten it. The script counts as unchanged since the drag never ended as a move.
    page.timeline_placement_surface().cancel_all_item_interaction();
    EXPECT_DOUBLE_EQ(pause->positions_initial_time(), 50.0);
    EXPECT_FALSE(page.changes_made());

    // The item is grabbed again at its old place, which also shows that the cancelled drag left it
    // at 50 and not at 60.
    bench.grab_and_move({51.0, 150.0}, {71.0, 150.0});
    bench.let_go({71.0, 150.0});
    EXPECT_DOUBLE_EQ(pause->positions_initial_time(), 70.0);
    EXPECT_TRUE(page.changes_made());
}

TEST(script_page_surface_test, a_sequence_moves_its_cues_when_the_drag_ends_and_a_drag_back_to_its_start_changes_nothing)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto seq = bench.put_sequence(10.0, {10.0, 11.0, 12.0}, 1.0, 20.0);
    bench.grab_and_move({11.0, 25.0}, {31.0, 25.0});
    // During the drag only the item moves on the surface; the sequence and its cues keep their
    // times, so a drag given up halfway has nothing to undo in them.
    EXPECT_DOUBLE_EQ(seq->positions_initial_time(), 10.0);
    EXPECT_DOUBLE_EQ(seq->generated_cues()[0]->cue_time(), 10.0);
    bench.let_go({31.0, 25.0});
    EXPECT_DOUBLE_EQ(seq->positions_initial_time(), 30.0);
    // All cues move by the same 20 as the sequence, so the distance of 2 between the first and the
    // last stays.
    EXPECT_DOUBLE_EQ(seq->generated_cues()[0]->cue_time(), 30.0);
    EXPECT_DOUBLE_EQ(seq->generated_cues()[2]->cue_time(), 32.0);
    EXPECT_TRUE(page.changes_made());

    // A second bench is needed because the first page already counts as changed, and its flag
    // could no longer show that this drag changes nothing.
    timeline_bench still;
    const auto kept = still.put_sequence(10.0, {10.0, 11.0}, 1.0, 20.0);
    still.grab_and_move({11.0, 25.0}, {21.0, 25.0});
    // The pointer goes 10 away and comes back, so the whole drag adds up to zero although the item
    // did move in between.
    still.send(&PlacementSurface::pointer_input_interface::pointer_moved, 11.0, 25.0, true);
    still.let_go({11.0, 25.0});
    EXPECT_DOUBLE_EQ(kept->positions_initial_time(), 10.0);
    EXPECT_DOUBLE_EQ(kept->generated_cues()[1]->cue_time(), 11.0);
    EXPECT_FALSE(still.page().changes_made());
}

TEST(script_page_surface_test, in_cue_view_dragging_a_cue_moves_its_whole_sequence)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto seq = bench.put_sequence(10.0, {10.0, 14.0}, 2.0, 20.0);
    // The button must already read as checked when its handler runs, since calling the handler
    // here does not flip the state itself.
    bench.shown().checked_["timeline_view_as_toggle_button"] = true;
    page.timeline_view_as_toggle_button_pressed();
    bench.grab_and_move({15.0, 45.0}, {25.0, 45.0});  // the second cue's bar
    bench.let_go({25.0, 45.0});
    // The drag took hold of the second cue, but its shift of 10 goes to the sequence: 10 and 14
    // become 20 and 24, with the gap of 4 kept.
    EXPECT_DOUBLE_EQ(seq->positions_initial_time(), 20.0);
    EXPECT_DOUBLE_EQ(seq->generated_cues()[0]->cue_time(), 20.0);
    EXPECT_DOUBLE_EQ(seq->generated_cues()[1]->cue_time(), 24.0);
}

TEST(script_page_surface_test, clicking_the_marker_or_the_waveform_does_nothing)
{
    timeline_bench bench;
    auto& page = bench.page();
    ASSERT_EQ(bench.load(bench.wav("show.wav", 20.0), 30.0), 0);
    // Counted after the load, whose own calls to the view do not belong to the clicks. An equal
    // count afterwards means that neither click reached the view at all, not even to write an
    // unchanged value.
    const int calls = bench.shown().calls;
    page.item_clicked(page.timeline_placement_surface(), page.timeline_marker_position_item());
    page.item_clicked(page.timeline_placement_surface(), page.waveform_placement_item());
    EXPECT_EQ(bench.shown().calls, calls);
}

}  // namespace
}  // namespace Skorvan
