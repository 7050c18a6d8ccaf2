// The item base: its states and their looks, drag limits, z movability and kinds.

#include "surface_fixture.h"

#include "placement_surface/audio_waveform_placement_item.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::box_item;
using testing_support::left_button;
using testing_support::nan;
using testing_support::surface_fixture;

// The fixture brings an item into a wanted state by calling the item's own operations, so a test
// never sets the state by hand.
class placement_item_base : public surface_fixture {
protected:
    // An active item brought into `state` through the operations themselves.
    std::shared_ptr<box_item> item_in(placement_item_states state)
    {
        // The item starts out through add_box for each state. Normal has no branch below, because
        // it is the state in which the item is expected to come back.
        auto item = add_box(30, 20, 10, 10);
        const auto& all = surface.all_placement_items();
        if (state == placement_item_state_inactive) {
            item->deactivate();
        } else if (state == placement_item_state_highlighted) {
            item->highlight(all, 0, 0, 1, 1);
        } else if (state == placement_item_state_selected) {
            item->select(all, 0, 0, 1, 1);
        }
        // This checks the setup itself, and for normal it is the only proof that add_box returned
        // an item in that state. It does not stop the test, so a wrong start also shows up in the
        // checks that follow.
        EXPECT_EQ(item->get_state(), state);
        return item;
    }
};

// These let a table row carry the call to make. The two unselect overloads get separate entries
// because one takes the item list and four numbers and the other takes nothing. The trace prints
// the position in this list, so 3 means unselect_area.
enum class operation { highlight, unhighlight, select, unselect_area, unselect };

// Turns a table entry into the real call. The result of the plain unselect is dropped here, since
// only the state matters to the table; its return value has a test of its own.
void run(placement_item& item, operation op, const placement_item::item_list& all)
{
    switch (op) {
    case operation::highlight:
        item.highlight(all, 0, 0, 1, 1);
        break;
    case operation::unhighlight:
        item.unhighlight(all, 0, 0, 1, 1);
        break;
    case operation::select:
        item.select(all, 0, 0, 1, 1);
        break;
    case operation::unselect_area:
        item.unselect(all, 0, 0, 1, 1);
        break;
    case operation::unselect:
        item.unselect();
        break;
    }
}

// Runs five operations from four starting states, twenty cases in all. Select, for example, takes
// normal and highlighted to selected but leaves inactive as it is, so an item must be activated
// before any of these calls can change it.
TEST_F(placement_item_base, each_state_operation_acts_only_from_its_own_states)
{
    constexpr auto I = placement_item_state_inactive;
    constexpr auto N = placement_item_state_normal;
    constexpr auto H = placement_item_state_highlighted;
    constexpr auto S = placement_item_state_selected;
    struct row {
        operation op;
        placement_item_states from_inactive, from_normal, from_highlighted, from_selected;
    };
    const row table[] = {
        {operation::highlight, I, H, H, S},     // a selected item never shows the highlight
        {operation::unhighlight, I, N, N, S},
        {operation::select, I, S, S, S},
        {operation::unselect_area, I, N, H, N},  // a highlighted item is not touched by unselect
        {operation::unselect, I, N, H, N},
    };
    for (const auto& r : table) {
        // The two arrays are read with the same index, so the order I, N, H, S must match the
        // order of the from_ columns in the row. A new state needs an entry in both, a column in
        // the table and a higher loop bound.
        const placement_item_states from[] = {I, N, H, S};
        const placement_item_states to[] = {r.from_inactive, r.from_normal, r.from_highlighted, r.from_selected};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "operation " << static_cast<int>(r.op) << " from state " << from[i]);
            // Each case takes a new item, because the operation under test changes the state the
            // next case would start from.
            auto item = item_in(from[i]);
            run(*item, r.op, surface.all_placement_items());
            EXPECT_EQ(item->get_state(), to[i]);
        }
    }
}

// The first unselect takes the item from selected to normal and reports that change. The second
// finds it normal already, so it changes nothing and returns false.
TEST_F(placement_item_base, unselect_reports_true_exactly_once_after_a_select)
{
    auto item = add_box(30, 20, 10, 10);
    item->select(surface.all_placement_items(), 0, 0, 1, 1);
    EXPECT_TRUE(item->unselect());
    EXPECT_FALSE(item->unselect());
}

// Reads the look of the overlay element after the item has reached each state. The fills are white
// at different alphas, 0x54 (84 of 255) for highlighted and 0x8C (140 of 255) for selected. Only
// selected has a border, and the corner radius of 5 is the same throughout.
TEST_F(placement_item_base, the_state_overlay_shows_the_state)
{
    struct look_case {
        placement_item_states state;
        argb fill;
        argb stroke;
        double thickness;
    };
    for (const auto& c : {look_case{placement_item_state_normal, named_colours::transparent, named_colours::transparent, 0},
                          look_case{placement_item_state_highlighted, 0x54FFFFFFU, named_colours::transparent, 0},
                          look_case{placement_item_state_selected, 0x8CFFFFFFU, named_colours::white, 1.0}}) {
        SCOPED_TRACE(c.state);
        auto item = item_in(c.state);
        const auto& look = item->state_element().look();
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.border, c.stroke);
        EXPECT_EQ(look.border_thickness, thickness::uniform(c.thickness));
        EXPECT_EQ(look.radii, corner_radii::uniform(5.0));
    }
}

// The item is built directly instead of through add_box, so nothing has activated it yet and the
// defaults themselves are visible.
TEST_F(placement_item_base, a_new_item_is_inactive_invisible_and_without_a_z_value)
{
    auto item = std::make_shared<box_item>(surface);
    EXPECT_EQ(item->get_state(), placement_item_state_inactive);
    EXPECT_EQ(item->user_visibility(), visibility::collapsed);
    EXPECT_EQ(item->placement_visibility(), visibility::collapsed);
    EXPECT_FALSE(item->item_canvas()->is_visible());
    // NaN compares unequal even to itself, so an equality check could not detect it.
    EXPECT_TRUE(std::isnan(item->z_order_get()));
    item->select({}, 0, 0, 1, 1);
    EXPECT_EQ(item->get_state(), placement_item_state_inactive);
    // The limits of a new item span the whole finite range. The lower one is the negated max
    // because numeric_limits<double>::min() is the smallest positive normal value, not the lowest.
    EXPECT_EQ(item->left_move_min(), -std::numeric_limits<double>::max());
    EXPECT_EQ(item->top_move_max(), std::numeric_limits<double>::max());
}

// An allowed position is the position before the drag plus the offset, held between the limits.
// Horizontally 3 - 5 gives -2 and is raised to 0, 3 + 2 gives 5, and 3 + 30 gives 33 and is
// lowered to 20. Vertically both limits are 10, so 10 + 7 still ends at 10.
TEST_F(placement_item_base, a_drag_stays_within_the_items_limits_from_where_it_began)
{
    auto item = add_box(3, 10, 10, 5);
    item->set_limits(0, 20, 10, 10);
    item->select(surface.all_placement_items(), 0, 0, 1, 1);
    move(6 + 1, 20 + 1, left_button);  // the drag begins: pre-move position 3, 10
    // Every horizontal value below is counted from this 3, so the test stops here if the drag has
    // not begun.
    ASSERT_EQ(item->pre_move_left(), 3.0);
    EXPECT_EQ(item->x_move_allowed(-5), 0.0);
    EXPECT_EQ(item->x_move_allowed(2), 5.0);
    EXPECT_EQ(item->x_move_allowed(30), 20.0);
    EXPECT_EQ(item->y_move_allowed(7), 10.0) << "pinned vertically";
}

// Both ends of the range count as movable: 1000 and 999000 pass, while 999.5 and 999993 do not. A
// z of 500000 lies well inside, yet without interaction the item still may not restack.
TEST_F(placement_item_base, only_active_interactive_items_of_the_movable_range_restack)
{
    struct z_case {
        double z;
        bool interaction;
        bool movable;
    };
    for (const auto& c : {z_case{1000, true, true}, z_case{999000, true, true}, z_case{500000, true, true},
                          z_case{999.5, true, false}, z_case{999993, true, false}, z_case{100, true, false},
                          z_case{500000, false, false}}) {
        SCOPED_TRACE(c.z);
        auto item = add_box(30, 20, 10, 10, c.z, c.interaction);
        EXPECT_EQ(item->z_order_movable(), c.movable);
        // Deactivating must turn the answer to false even for the rows that were movable a moment
        // before.
        item->deactivate();
        EXPECT_FALSE(item->z_order_movable()) << "inactive";
    }
}

// Takes an item of each kind from the surface and asks for its type. A box_item is a placement
// item too, but its class is none of the five, so it must give unknown instead of the type of some
// base.
TEST_F(placement_item_base, get_type_names_each_kind_by_its_exact_class)
{
    EXPECT_EQ(placement_item_utils::get_type(*surface.get_placement_item<audio_waveform_placement_item>()),
              placement_item_type_audio_waveform);
    EXPECT_EQ(placement_item_utils::get_type(*surface.get_placement_item<cue_placement_item>()), placement_item_type_cue);
    EXPECT_EQ(placement_item_utils::get_type(*surface.get_placement_item<marker_placement_item>()),
              placement_item_type_marker);
    EXPECT_EQ(placement_item_utils::get_type(*surface.get_placement_item<pause_point_placement_item>()),
              placement_item_type_pause_point);
    EXPECT_EQ(placement_item_utils::get_type(*surface.get_placement_item<sequence_placement_item>()),
              placement_item_type_sequence);
    EXPECT_EQ(placement_item_utils::get_type(box_item(surface)), placement_item_type_unknown);
    EXPECT_EQ(surface.get_placement_item<box_item>(), nullptr) << "no item of a class that is no kind";
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
