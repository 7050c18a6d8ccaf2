// The view window, the scale and the redraw of items; the end of a surface's life.

#include "surface_fixture.h"

#include "placement_surface/marker_placement_item.h"
#include "support/recording_placement_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::box_item;
using testing_support::nan;
using testing_support::surface_fixture;

class surface_window : public surface_fixture {};

struct window_case {
    const char* name;
    rect item;
    std::optional<rect> units;   // none: collapsed
    // Where the visible part lands on the canvas, at two pixels per unit. In one_unit_inside the
    // item runs from -20 to 1, so 1 x 5 units remain at 0, 10 and are drawn as 2 x 10 pixels at 0,
    // 20.
    std::optional<rect> pixels;
};

// Window 0, 0, 100, 50 on a 200 x 100 canvas.
const window_case window_cases[] = {
    {"touches_the_left_edge", {-20, 10, 20, 5}, std::nullopt, std::nullopt},
    {"one_unit_inside", {-20, 10, 21, 5}, rect{0, 10, 1, 5}, rect{0, 20, 2, 10}},
    {"wider_and_taller_than_the_window", {-10, -10, 120, 70}, rect{0, 0, 100, 50}, rect{0, 0, 200, 100}},
    {"inside", {30, 20, 10, 10}, rect{30, 20, 10, 10}, rect{60, 40, 20, 20}},
    {"touches_the_bottom_edge", {30, 50, 10, 10}, std::nullopt, std::nullopt},
};

TEST_F(surface_window, draws_the_visible_part_of_each_item_or_collapses_it)
{
    for (const auto& c : window_cases) {
        SCOPED_TRACE(c.name);
        auto item = add_box(c.item.left, c.item.top, c.item.width, c.item.height);
        if (!c.units) {
            EXPECT_EQ(item->placement_visibility(), visibility::collapsed);
            EXPECT_FALSE(item->item_canvas()->is_visible());
            // An item that merely touches the window has no visible part and is collapsed without
            // being drawn even once.
            EXPECT_EQ(item->redraws, 0);
            continue;
        }
        EXPECT_EQ(item->placement_visibility(), visibility::visible);
        EXPECT_TRUE(item->item_canvas()->is_visible());
        EXPECT_EQ(item->last_drawn.units, *c.units);
        EXPECT_EQ(item->last_drawn.pixels, *c.pixels);
        EXPECT_EQ(item->item_canvas()->bounds(), *c.pixels);
        // The state element lies inside the item's canvas, so it starts at 0, 0 and takes the size
        // of the clipped part, not that of the whole item.
        EXPECT_EQ(item->state_element().bounds(), (rect{0, 0, c.pixels->width, c.pixels->height}));
        // Units per pixel: 100 units on 200 pixels across and 50 units on 100 pixels down, both
        // 0.5.
        EXPECT_EQ(item->last_drawn.units_per_x, 0.5);
        EXPECT_EQ(item->last_drawn.units_per_y, 0.5);
    }
}

// This test builds its own surface instead of using the fixture, because the canvas must have no
// size at first.
TEST(surface_window_sizing, a_window_set_before_the_canvas_has_a_size_is_kept_and_drawn_once_it_has_one)
{
    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    placement_surface surface(canvas, host);
    surface.set_visibility(0, 0, 100, 50);
    EXPECT_FALSE(surface.have_canvas());
    EXPECT_EQ(surface.width_end_get(), 100.0);
    EXPECT_EQ(surface.height_end_get(), 50.0);

    auto item = std::make_shared<box_item>(surface);
    // The item has to be registered with the surface before it is activated; otherwise it would
    // have no part in the redraw below.
    surface.prepare_placement_item(item);
    item->set_user_visibility(visibility::visible);
    item->activate(30, 20, 10, 10, "", nan, true);
    // A scale of 0 stands for "not known yet", and items are not drawn while it lasts.
    EXPECT_EQ(surface.units_per_x_get(), 0.0);
    EXPECT_EQ(item->redraws, 0) << "no scale yet";

    canvas.set_declared_size(200, 100);
    // The scale is worked out here from the stored window, 100 / 200 = 0.5, and the waiting item
    // is drawn: 30, 20 in units becomes 60, 40 in pixels.
    surface.units_adjust_scaling();
    EXPECT_EQ(surface.units_per_x_get(), 0.5);
    EXPECT_EQ(item->last_drawn.pixels, (rect{60, 40, 20, 20}));
    EXPECT_TRUE(item->item_canvas()->is_visible());
}

TEST_F(surface_window, items_hear_of_a_new_scale_only_when_it_changes)
{
    auto item = add_box(30, 20, 10, 10);
    // The window now begins at 10, so the item's left edge is (30 - 10) / 0.5 = 40 pixels.
    surface.set_visibility(10, 0, 100, 50);  // scrolled: same scale
    EXPECT_EQ(item->size_changes, 0);
    EXPECT_EQ(item->last_drawn.pixels, (rect{40, 40, 20, 20})) << "redrawn all the same";

    canvas.set_declared_size(400, 200);
    // 200 units on 400 pixels and 100 units on 200 pixels are again 0.5 each, so the new sizes
    // alone cause no notice.
    surface.set_visibility(10, 0, 200, 100);  // both doubled: same scale again
    EXPECT_EQ(item->size_changes, 0);

    // Across, 100 / 400 gives 0.25, while down, 100 / 200 stays at 0.5. A change on one axis is
    // enough for a notice, and it comes once.
    surface.set_visibility(10, 0, 100, 100);
    EXPECT_EQ(item->size_changes, 1);
    EXPECT_EQ(surface.units_per_x_get(), 0.25);
}

TEST_F(surface_window, a_canvas_without_a_size_changes_nothing)
{
    auto item = add_box(30, 20, 10, 10);
    const int redraws = item->redraws;
    // A NaN width means that the canvas is not laid out. The call then keeps the old scale and
    // leaves items as they were drawn, unlike a size of zero, which collapses them.
    canvas.set_declared_size(nan, 100);
    surface.set_visibility(0, 0, 10, 10);
    EXPECT_EQ(item->redraws, redraws);
    EXPECT_EQ(surface.units_per_x_get(), 0.5);
    EXPECT_TRUE(item->item_canvas()->is_visible());
}

TEST_F(surface_window, a_canvas_or_window_of_size_zero_collapses_every_item)
{
    struct zero_case {
        const char* name;
        double canvas_width, canvas_height, window_width, window_height;
    };
    for (const auto& c : {zero_case{"canvas_width_0", 0, 100, 100, 50}, zero_case{"canvas_height_0", 200, 0, 100, 50},
                          zero_case{"window_width_0", 200, 100, 0, 50}, zero_case{"window_height_0", 200, 100, 100, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case first restores a working canvas and window, so that the new box is visible
        // before the zero size is applied.
        canvas.set_declared_size(200, 100);
        surface.set_visibility(0, 0, 100, 50);
        auto item = add_box(30, 20, 10, 10);
        ASSERT_TRUE(item->item_canvas()->is_visible());
        canvas.set_declared_size(c.canvas_width, c.canvas_height);
        surface.set_visibility(0, 0, c.window_width, c.window_height);
        EXPECT_FALSE(item->item_canvas()->is_visible());
    }
}

TEST_F(surface_window, an_item_is_shown_only_while_the_host_wants_it_and_it_lies_in_the_window)
{
    auto inside = add_box(30, 20, 10, 10);
    auto outside = add_box(300, 20, 10, 10);
    EXPECT_EQ(outside->user_visibility(), visibility::visible);
    EXPECT_FALSE(outside->item_canvas()->is_visible());

    // Two separate flags decide what is shown: the host's wish and whether the item lies in the
    // window. Only the first changes here, so setting it back shows the item without a new window.
    inside->set_user_visibility(visibility::collapsed);
    EXPECT_FALSE(inside->item_canvas()->is_visible());
    EXPECT_EQ(inside->placement_visibility(), visibility::visible);
    inside->set_user_visibility(visibility::visible);
    EXPECT_TRUE(inside->item_canvas()->is_visible());
}

TEST_F(surface_window, an_inactive_item_is_never_drawn)
{
    auto item = add_box(30, 20, 10, 10);
    item->deactivate();
    // The count is taken after deactivation, so that the drawing done while the box was active is
    // not counted against the next pass.
    const int redraws = item->redraws;
    surface.set_visibility(0, 0, 100, 50);
    EXPECT_EQ(item->redraws, redraws);
    EXPECT_EQ(item->placement_visibility(), visibility::collapsed);
    EXPECT_FALSE(item->item_canvas()->is_visible());
}

TEST_F(surface_window, destroy_empties_the_canvas_band_included_and_ignores_what_follows)
{
    auto item = add_box(30, 20, 10, 10);
    auto marker = surface.get_placement_item<marker_placement_item>();
    // The three children are the selection band, the box's canvas and the marker's canvas.
    ASSERT_EQ(canvas.children().size(), 3U);

    surface.destroy();
    EXPECT_TRUE(canvas.children().empty());
    EXPECT_TRUE(surface.all_placement_items().empty());
    EXPECT_EQ(canvas.input(), nullptr) << "input reaches the surface no more";
    EXPECT_EQ(item->get_state(), placement_item_state_inactive);
    EXPECT_EQ(item->owning_surface(), nullptr);

    // A host that goes on finds a detached item and a canvas that paints nothing.
    item->activate(30, 20, 10, 10, "", nan, true);
    // A destroyed surface still returns an item, not null, so a host that keeps calling needs no
    // check. The item is detached, and its canvas is not added.
    auto late = surface.get_placement_item<marker_placement_item>();
    ASSERT_NE(late, nullptr);
    late->set_user_visibility(visibility::visible);
    late->activate(5, 10, "", true, 0, 100);
    EXPECT_TRUE(canvas.children().empty());
    Skorvan::testing::recording_placement_painter painter;
    paint_surface_canvas(canvas, painter);
    EXPECT_TRUE(painter.shapes.empty());
    EXPECT_TRUE(host.named("auto_position_ignore_types").empty());
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
