// Pointer interaction: what the host hears, selection with Shift, the rubber band, dragging,
// cancelling and the wheel. Window 0, 0, 100, 50 on 200 x 100 pixels: a pixel is half a unit.

#include "surface_fixture.h"

#include "placement_surface/marker_placement_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::box_item;
using testing_support::left_button;
using testing_support::left_shift;
using testing_support::no_button;
using testing_support::pointer;
using testing_support::surface_fixture;
using names = std::vector<std::string>;

constexpr pointer touch_left{{true, false, false}, false, pointer_device::touch};
constexpr pointer pen_left{{true, false, false}, false, pointer_device::pen};

// A at units 10, 10 (pixels 20..40 x 20..30), B at 40, 10 (pixels 80..100), the non-interactive
// N at 60, 30 (pixels 120..140 x 60..70).
class interaction_scene : public testing_support::surface_scene {
public:
    std::shared_ptr<box_item> a = add_box(10, 10, 10, 5);
    std::shared_ptr<box_item> b = add_box(40, 10, 10, 5);
    std::shared_ptr<box_item> n = add_box(60, 30, 10, 5, testing_support::nan, false);

    names selected_names() const
    {
        names result;
        for (const auto& item : surface.get_selected_placement_items()) {
            result.push_back(item == a ? "A" : item == b ? "B" : item == n ? "N" : "?");
        }
        return result;
    }
    void begin_drag_of_a()
    {
        // The click selects A first, because a press on an unselected item followed by a move
        // draws a band. The drag starts at the first move, pixel 32, not at the press at 30, so
        // displacement is counted from 32 and A is still at 10 units afterwards.
        click(30, 25);
        press(30, 25);
        move(32, 25, left_button);
    }
};

class surface_interaction : public ::testing::Test, public interaction_scene {};

TEST_F(surface_interaction, the_host_hears_each_user_action_in_order)
{
    struct row {
        const char* action;
        std::function<void(interaction_scene&)> setup;
        std::function<void(interaction_scene&)> act;
        names heard;
    };
    const auto nothing = [](interaction_scene&) {};
    // Repeated names count: one move reports the position twice over a non-interactive item, or
    // over an item during a drag or band, but once over empty canvas or when hovering over an
    // interactive item. The lists are compared whole, so an extra, missing or reordered call fails
    // the row.
    const row rows[] = {
        {"move over empty canvas", nothing, [](auto& t) { t.move(150, 10); }, {"mouse_position"}},
        {"move over an interactive item", nothing, [](auto& t) { t.move(30, 25); }, {"mouse_position"}},
        {"move over a non-interactive item", nothing, [](auto& t) { t.move(130, 65); },
         {"mouse_position", "mouse_position"}},
        {"first move with the left button over a selected item",
         [](auto& t) {
             t.click(30, 25);
             t.press(30, 25);
         },
         [](auto& t) { t.move(32, 25, left_button); },
         {"mouse_position", "movement_started", "mouse_position", "movement_moving"}},
        {"further drag move over an item", [](auto& t) { t.begin_drag_of_a(); },
         [](auto& t) { t.move(34, 25, left_button); }, {"mouse_position", "mouse_position", "movement_moving"}},
        {"further drag move over empty canvas", [](auto& t) { t.begin_drag_of_a(); },
         [](auto& t) { t.move(150, 90, left_button); }, {"mouse_position", "movement_moving"}},
        {"release ending a drag", [](auto& t) { t.begin_drag_of_a(); }, [](auto& t) { t.release(36, 25); },
         {"movement_ended"}},
        {"band move over empty canvas",
         [](auto& t) {
             t.press(150, 80);
             t.move(150, 80, left_button);
         },
         [](auto& t) { t.move(160, 90, left_button); }, {"mouse_position"}},
        {"band move over an item",
         [](auto& t) {
             t.press(150, 80);
             t.move(160, 90, left_button);
         },
         [](auto& t) { t.move(30, 25, left_button); }, {"mouse_position", "mouse_position"}},
        {"release ending a band", [](auto& t) { t.drag({150, 80}, {10, 10}); },
         [](auto& t) { t.release(10, 10); }, {"get_unselectable_types"}},
        {"click on an interactive item", nothing, [](auto& t) { t.click(30, 25); }, {"item_clicked"}},
        {"click on empty canvas with a selection", [](auto& t) { t.click(30, 25); },
         [](auto& t) { t.click(150, 10); }, {"mouse_position"}},
        {"click on empty canvas without a selection", nothing, [](auto& t) { t.click(150, 10); },
         {"mouse_position", "mouse_clicked"}},
        {"wheel", nothing, [](auto& t) { t.wheel(120); }, {"zoom"}},
        {"host cancels during a drag", [](auto& t) { t.begin_drag_of_a(); },
         [](auto& t) { t.surface.cancel_all_item_interaction(); }, {"movement_moving", "movement_ended"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.action);
        // A fresh scene per row keeps selections and unfinished drags out of the next row. The
        // clear after the setup then drops the calls that the setup itself caused.
        interaction_scene scene;
        r.setup(scene);
        scene.host.clear();
        r.act(scene);
        EXPECT_EQ(scene.host.names(), r.heard);
    }
}

TEST_F(surface_interaction, positions_reach_the_host_in_units_clamped_to_the_canvas)
{
    move(150, 10);
    move(-40, 500);
    // Half a unit per pixel turns 150, 10 into 75, 5. The second point would be -20, 250 and is
    // clamped to the window's edges, 0 and 50.
    ASSERT_EQ(host.calls.size(), 2U);
    EXPECT_EQ(host.calls[0].x, 75.0);
    EXPECT_EQ(host.calls[0].y, 5.0);
    EXPECT_EQ(host.calls[1].x, 0.0);
    EXPECT_EQ(host.calls[1].y, 50.0);
}

TEST_F(surface_interaction, hover_highlights_until_the_pointer_leaves_with_no_button_held)
{
    move(30, 25);
    EXPECT_EQ(a->get_state(), placement_item_state_highlighted);
    move(150, 10);
    EXPECT_EQ(a->get_state(), placement_item_state_normal);

    move(30, 25);
    leave();
    EXPECT_EQ(a->get_state(), placement_item_state_normal) << "leaving the canvas leaves the item";

    move(30, 25);
    move(150, 10, left_button);
    EXPECT_EQ(a->get_state(), placement_item_state_highlighted) << "left with a button held";
}

TEST_F(surface_interaction, clicks_select_and_shift_toggles)
{
    click(30, 25);
    EXPECT_EQ(selected_names(), (names{"A"}));
    click(90, 25);
    EXPECT_EQ(selected_names(), (names{"B"})) << "a click replaces the selection";
    click(30, 25, true);
    // B was selected before A, so the result follows the surface's own order of items, not the
    // order of the clicks.
    EXPECT_EQ(selected_names(), (names{"A", "B"})) << "Shift adds";
    host.clear();
    click(30, 25);
    EXPECT_EQ(selected_names(), (names{"A", "B"})) << "a click on a selected item changes nothing";
    EXPECT_EQ(host.names(), (names{"item_clicked"}));
    click(30, 25, true);
    EXPECT_EQ(selected_names(), (names{"B"})) << "Shift on a selected item unselects it";
    click(130, 65);
    EXPECT_EQ(selected_names(), (names{})) << "a non-interactive item is empty canvas to a click";
}

TEST_F(surface_interaction, a_click_on_empty_canvas_clears_the_selection_or_reaches_the_host_never_both)
{
    click(30, 25);
    host.clear();
    // This click is used up by clearing the selection. The next one finds nothing selected and is
    // passed on, at 150 / 2 = 75 units.
    click(150, 10);
    EXPECT_TRUE(host.named("mouse_clicked").empty());
    EXPECT_TRUE(surface.get_selected_placement_items().empty());
    click(150, 10);
    ASSERT_EQ(host.named("mouse_clicked").size(), 1U);
    EXPECT_EQ(host.named("mouse_clicked")[0].x, 75.0);
}

TEST_F(surface_interaction, a_band_selects_what_it_overlaps_strictly_whichever_way_it_is_drawn)
{
    struct band_case {
        const char* name;
        point from, to;
        names selected;
    };
    // Partial overlap is enough: a band reaching pixel 90 covers half of B's 80 to 100. A band
    // starting at 40, where A ends, shares an edge but no area and selects nothing. N stays
    // unselected although the last band surrounds it.
    for (const auto& c : {band_case{"down and right", {10, 10}, {90, 40}, {"A", "B"}},
                          band_case{"up and left", {90, 40}, {10, 10}, {"A", "B"}},
                          band_case{"only touching A's right edge", {40, 10}, {60, 40}, {}},
                          band_case{"over the non-interactive item", {110, 50}, {150, 80}, {}}}) {
        SCOPED_TRACE(c.name);
        surface.unselect_all();
        drag(c.from, c.to);
        EXPECT_TRUE(surface.selection_rectangle().is_visible());
        release(c.to.x, c.to.y);
        EXPECT_FALSE(surface.selection_rectangle().is_visible());
        EXPECT_EQ(selected_names(), c.selected);
    }
}

TEST_F(surface_interaction, a_band_replaces_the_selection_and_adds_to_it_with_shift)
{
    // The bands below end at pixel 45, short of B at 80, so whether B stays selected depends on
    // Shift alone: dropped without it, kept with it.
    click(90, 25);
    drag({10, 10}, {45, 40});
    release(45, 40);
    EXPECT_EQ(selected_names(), (names{"A"}));

    click(90, 25);
    drag({10, 10}, {45, 40}, left_shift);
    release(45, 40, pointer{{}, true, pointer_device::mouse});
    EXPECT_EQ(selected_names(), (names{"A", "B"}));
}

TEST_F(surface_interaction, a_band_skips_the_kinds_the_host_names)
{
    auto marker = surface.get_placement_item<marker_placement_item>();
    marker->set_user_visibility(visibility::visible);
    marker->activate(25, 50, "Marker", true, 0, 100);  // pixels 50..74 across
    // The band reaches pixel 70 and so overlaps the marker, which starts at 50; this list is what
    // keeps the marker out. The surface asks for it when the band is released.
    host.unselectable_types = {placement_item_type_marker};
    drag({10, 10}, {70, 40});
    release(70, 40);
    EXPECT_EQ(selected_names(), (names{"A"}));
    EXPECT_EQ(marker->get_state(), placement_item_state_normal);
}

TEST_F(surface_interaction, pressing_over_an_unselected_item_and_moving_draws_a_band)
{
    // A is not selected yet, so press and move start a band even over it. The band's bounds are in
    // canvas pixels: 50 - 30 = 20 wide and 40 - 25 = 15 high.
    drag({30, 25}, {50, 40});
    EXPECT_TRUE(surface.selection_rectangle().is_visible());
    EXPECT_TRUE(surface.moving_items().empty());
    EXPECT_EQ(surface.selection_rectangle().bounds(), (rect{30, 25, 20, 15}));
}

TEST_F(surface_interaction, pressing_and_releasing_a_selected_item_without_moving_is_a_click)
{
    click(30, 25);
    host.clear();
    // Pressing a selected item can begin a drag, but that takes a move with the button held.
    // Without one the release counts as a click and A stays put.
    click(30, 25);
    EXPECT_EQ(host.names(), (names{"item_clicked"}));
    EXPECT_EQ(a->left_get(), 10.0);
}

TEST_F(surface_interaction, each_dragged_item_stops_at_its_own_limit_while_the_host_hears_the_full_displacement)
{
    auto left = add_box(3, 40, 4, 5);
    auto right = add_box(10, 40, 4, 5);
    // This box starts at 3 with a minimum of 0, so a step of -5 units leaves it at 0 and not at
    // -2, while the other box goes from 10 to 5.
    left->set_limits(0, 1000, 0, 1000);
    left->select(surface.all_placement_items(), 0, 0, 1, 1);
    right->select(surface.all_placement_items(), 0, 0, 1, 1);
    drag({10, 82}, {0, 82});  // from units 5, 41 over `left` by -5 units
    EXPECT_EQ(left->left_get(), 0.0);
    EXPECT_EQ(right->left_get(), 5.0);
    // The release lies at pixel -2, 6 units from the start, but the displacement reported is -5,
    // the distance to the canvas edge.
    release(-2, 82);
    const auto ended = host.named("movement_ended");
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].x, -5.0) << "the pointer's own displacement";
    EXPECT_EQ(ended[0].items.size(), 2U);
    EXPECT_TRUE(surface.moving_items().empty());
    EXPECT_EQ(left->left_get(), 0.0) << "items stay where the last step put them";
    EXPECT_EQ(left->item_canvas()->left(), 0.0);
    EXPECT_EQ(right->item_canvas()->left(), 10.0);
}

TEST_F(surface_interaction, a_drag_moves_every_selected_item_and_reports_the_displacement)
{
    click(30, 25);
    click(90, 25, true);
    press(30, 25);
    // Moving to the pressed point first starts the drag there, so the next move counts in full:
    // -10 and +10 pixels are -5 and +5 units.
    move(30, 25, left_button);
    move(20, 35, left_button);  // -5, +5 units
    EXPECT_EQ(a->left_get(), 5.0);
    EXPECT_EQ(b->top_get(), 15.0);
    release(20, 35);
    const auto ended = host.named("movement_ended");
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].x, -5.0);
    EXPECT_EQ(ended[0].y, 5.0);
}

TEST_F(surface_interaction, a_cancel_puts_a_drag_back_and_reports_it_with_no_displacement)
{
    begin_drag_of_a();           // begins at pixel 32
    move(50, 45, left_button);  // +9, +10 units
    ASSERT_EQ(a->left_get(), 19.0);
    host.clear();
    // The host hears one more step before the end, and the end carries 0, 0, so it cannot take the
    // 9, 10 reached before for the result. A cancel clears the selection as well.
    surface.cancel_all_item_interaction();
    EXPECT_EQ(a->left_get(), 10.0);
    EXPECT_EQ(a->item_canvas()->left(), 20.0) << "redrawn where it began";
    EXPECT_EQ(host.names(), (names{"movement_moving", "movement_ended"}));
    EXPECT_EQ(host.calls[1].x, 0.0);
    EXPECT_EQ(host.calls[1].y, 0.0);
    EXPECT_TRUE(surface.moving_items().empty());
    EXPECT_TRUE(surface.get_selected_placement_items().empty());
}

TEST_F(surface_interaction, an_item_deactivated_during_a_drag_goes_back_and_leaves_it_while_the_others_go_on)
{
    click(30, 25);
    click(90, 25, true);
    press(30, 25);
    move(30, 25, left_button);
    // Ten pixels move both items by 5 units, A to 15 and B to 45, so B has somewhere to return
    // from when it is deactivated.
    move(40, 25, left_button);
    host.clear();
    b->deactivate();
    EXPECT_TRUE(host.calls.empty()) << "the host is not told";
    EXPECT_EQ(b->left_get(), 40.0);
    EXPECT_EQ(surface.moving_items().size(), 1U);
    // A's place still counts from the start of the drag: 20 pixels are 10 units, and 10 + 10 = 20.
    // B is no longer among the moving items and ignores the move.
    move(50, 25, left_button);
    EXPECT_EQ(a->left_get(), 20.0);
    EXPECT_EQ(b->left_get(), 40.0);
}

TEST_F(surface_interaction, the_wheel_asks_the_host_to_zoom_and_is_handled_only_when_the_host_says_so)
{
    EXPECT_FALSE(wheel(120));
    host.zoom_answer = true;
    EXPECT_TRUE(wheel(0));
    EXPECT_TRUE(wheel(-120, pointer_device::touch)) << "any device zooms";
    const auto zooms = host.named("zoom");
    ASSERT_EQ(zooms.size(), 3U);
    // The host gets a direction, not an amount: a positive delta gives -1, while zero or a
    // negative one gives 1.
    EXPECT_EQ(zooms[0].x, -1.0);
    EXPECT_EQ(zooms[1].x, 1.0);
    EXPECT_EQ(zooms[2].x, 1.0);
}

TEST_F(surface_interaction, touch_and_pen_neither_hover_select_band_nor_drag)
{
    for (const pointer p : {touch_left, pen_left}) {
        SCOPED_TRACE(static_cast<int>(p.device));
        move(30, 25, pointer{{}, false, p.device});
        // A mouse taking this path would highlight A and draw a band. From touch or pen the host
        // hears nothing, not even positions.
        press(150, 80, p);
        move(30, 25, p);
        release(30, 25, pointer{{}, false, p.device});
        EXPECT_EQ(a->get_state(), placement_item_state_normal);
        EXPECT_FALSE(surface.selection_rectangle().is_visible());
        EXPECT_TRUE(host.calls.empty());
    }
    // This drag is started with the mouse. A touch release must leave it open, in contrast to a
    // band, which the next test ends that way.
    begin_drag_of_a();
    release(60, 25, pointer{{}, false, pointer_device::touch});
    EXPECT_FALSE(surface.moving_items().empty()) << "a touch release ends no drag";
}

TEST_F(surface_interaction, any_release_ends_a_band_even_a_touch)
{
    drag({150, 80}, {10, 10});
    // Ending by touch completes the selection and does not cancel it: the band covers the three
    // boxes and picks the two interactive ones.
    release(10, 10, pointer{{}, false, pointer_device::touch});
    EXPECT_FALSE(surface.selection_rectangle().is_visible());
    EXPECT_EQ(selected_names(), (names{"A", "B"}));
}

TEST_F(surface_interaction, with_interaction_stopped_only_positions_are_reported)
{
    begin_drag_of_a();
    surface.stop_interaction();
    EXPECT_EQ(a->left_get(), 10.0) << "stopping cancels the drag";
    // Stopping cancels the drag begun above, and a cancel makes host calls of its own; clearing
    // keeps them out of the checks below.
    host.clear();
    move(30, 25);
    click(30, 25);
    drag({150, 80}, {10, 10});
    EXPECT_EQ(a->get_state(), placement_item_state_normal);
    EXPECT_FALSE(surface.selection_rectangle().is_visible());
    EXPECT_EQ(host.named("item_clicked").size(), 0U);
    EXPECT_FALSE(host.named("mouse_position").empty());
    surface.allow_interaction();
    // The drag made while interaction was stopped was never released, so this click also shows
    // that it left nothing behind to block selecting.
    click(30, 25);
    EXPECT_EQ(selected_names(), (names{"A"}));
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
