// Activation: z values, automatic placement at the least crowded spot, and the overlap query.

#include "surface_fixture.h"

#include "placement_surface/marker_placement_item.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::nan;
using testing_support::surface_fixture;

// A timeline-like window 100 units wide and 40 high: rows of 12 are tried at 0, 12, 24 and 36.
class surface_placement : public surface_fixture {
public:
    surface_placement() { surface.set_visibility(0, 0, 100, 40); }
};

TEST_F(surface_placement, a_free_row_goes_to_the_least_crowded_row)
{
    // Both boxes span 25 to 35 and so overlap the new item's 30 to 40. Rows 0 and 12 count one
    // overlap each, and row 24 is the first with none.
    add_box(25, 0, 10, 12);
    add_box(25, 12, 10, 12);
    auto placed = add_box(30, nan, 10, 12);
    EXPECT_EQ(placed->top_get(), 24.0);
    EXPECT_EQ(placed->left_get(), 30.0) << "the given time stays";
    // Boxes given both coordinates do not ask the host, so the one recorded call belongs to the
    // third box.
    EXPECT_EQ(host.named("auto_position_ignore_types").size(), 1U) << "asked once per placement";
}

TEST_F(surface_placement, among_equally_crowded_rows_the_topmost_wins)
{
    struct row_case {
        const char* name;
        std::vector<double> occupied_rows;
        double expected_top;
    };
    // With only row 12 taken, rows 0, 24 and 36 tie at no overlap and 0 wins. With all four taken
    // once they tie at one overlap, and 0 wins again. Row 36 is a candidate although a box of
    // height 12 there ends at 48, below the window's 40.
    for (const auto& c : {row_case{"all free", {}, 0.0}, row_case{"first two taken", {0, 12}, 24.0},
                          row_case{"middle taken", {12}, 0.0}, row_case{"all but the last taken", {0, 12, 24}, 36.0},
                          row_case{"all taken once", {0, 12, 24, 36}, 0.0}}) {
        SCOPED_TRACE(c.name);
        // The cases share one surface, so boxes left from the previous case would count as
        // obstacles in this one.
        surface.flush_all_items();
        for (const double top : c.occupied_rows) {
            add_box(30, top, 10, 12);
        }
        EXPECT_EQ(add_box(30, nan, 10, 12)->top_get(), c.expected_top);
    }
}

TEST_F(surface_placement, touching_inactive_non_interactive_and_ignored_items_are_no_obstacles)
{
    add_box(20, 0, 10, 12);  // ends where the new item begins
    add_box(30, 0, 10, 12)->deactivate();
    add_box(30, 0, 10, 12, nan, false);
    auto marker = surface.get_placement_item<marker_placement_item>();
    // The marker stands at 32, inside the new item's 30 to 40, and is 40 high, so it crosses all
    // four rows. Its kind has to be in the host's ignore list for row 0 to count as free.
    marker->activate(32, 40, "", true, 0, 100);
    host.ignore_types = {placement_item_type_marker};
    EXPECT_EQ(add_box(30, nan, 10, 12)->top_get(), 0.0);

    host.ignore_types = {};
    // Row 0 now holds the marker and the box placed just above, while the other rows hold the
    // marker alone, so 12 is the topmost of the least crowded.
    EXPECT_EQ(add_box(30, nan, 10, 12)->top_get(), 12.0) << "the marker counts again";
}

TEST_F(surface_placement, a_free_column_scans_from_the_left_by_the_items_width)
{
    add_box(0, 0, 20, 12);
    add_box(20, 0, 20, 12);
    // Columns are tried at 0, 20, 40 and so on. The first two are occupied at top 0, so 40 is the
    // first free one.
    EXPECT_EQ(add_box(nan, 0, 20, 12)->left_get(), 40.0);
    // Row 0 is now taken from 0 to 60. The spot 60, 0 is free as well, but column 0 is tried
    // through all its rows first and has room at 12.
    auto both_free = add_box(nan, nan, 20, 12);
    EXPECT_EQ(both_free->left_get(), 0.0);
    EXPECT_EQ(both_free->top_get(), 12.0) << "leftmost column first, then its topmost free row";
}

TEST_F(surface_placement, an_item_with_both_coordinates_is_not_moved)
{
    add_box(30, 0, 10, 12);
    auto given = add_box(30, 0, 10, 12);
    EXPECT_EQ(given->top_get(), 0.0);
    EXPECT_TRUE(host.named("auto_position_ignore_types").empty());
    EXPECT_TRUE(given->item_canvas()->is_visible());
}

TEST_F(surface_placement, a_free_axis_of_no_size_lands_at_the_start_without_scanning)
{
    add_box(0, 0, 100, 40);
    struct size_case {
        const char* name;
        double left, top, width, height;
        double expected_left, expected_top;
    };
    // The scan steps by the item's own size: a step of 0 would never advance and one of -5 would
    // run backwards. The full-window box overlaps every spot, so the free axis ends at 0 in each
    // case, and the given coordinate (30 or 10) is kept.
    for (const auto& c : {size_case{"height 0", 30, nan, 10, 0, 30, 0}, size_case{"height -5", 30, nan, 10, -5, 30, 0},
                          size_case{"width 0", nan, 10, 0, 12, 0, 10}, size_case{"NaN height: one spot", 30, nan, 10, nan, 30, 0}}) {
        SCOPED_TRACE(c.name);
        auto item = add_box(c.left, c.top, c.width, c.height);
        EXPECT_EQ(item->left_get(), c.expected_left);
        EXPECT_EQ(item->top_get(), c.expected_top);
    }
}

TEST_F(surface_placement, items_without_z_values_get_consecutive_ones_the_later_above)
{
    auto first = add_box(0, 0, 1, 1);
    auto second = add_box(0, 0, 1, 1);
    EXPECT_EQ(second->z_order_get(), first->z_order_get() + 1.0);
    EXPECT_EQ(canvas.hit_test({0.5, 0.5})->data_context(), second);
    auto given = add_box(0, 0, 1, 1, 2000.0);
    EXPECT_EQ(given->z_order_get(), 2000.0);
    // The explicit 2000 does not advance the counter: the next automatic value is still one above
    // the second box.
    EXPECT_EQ(surface.z_order_dynamic_top_next(), second->z_order_get() + 1.0);
}

TEST_F(surface_placement, the_overlap_query_lists_active_interactive_items_of_other_kinds_in_item_order)
{
    auto a = add_box(10, 0, 10, 12);
    auto b = add_box(15, 5, 10, 12);
    add_box(20, 0, 10, 12);  // touches the query's right edge
    add_box(12, 2, 2, 2, nan, false);
    const auto found = surface.get_overlapping_placement_items(0, 0, 20, 12, {});
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    // The list names the kinds to leave out. These boxes report the unknown kind, so excluding it
    // removes both matches.
    EXPECT_TRUE(surface.get_overlapping_placement_items(0, 0, 20, 12, {placement_item_type_unknown}).empty());
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
