// Z-order commands over the movable items.

#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::box_item;
using testing_support::nan;
using testing_support::surface_fixture;
using names = std::vector<std::string>;

constexpr double m = placement_item_z_order::dynamic_mid;

// Five movable items "1" to "5", "1" on top; activated one after the other, so "5" got m and
// "1" m + 4.
class surface_z_order : public surface_fixture {
public:
    surface_z_order()
    {
        for (int i = 5; i >= 1; --i) {
            items.push_back(add_box(10, 10, 10, 10, nan, true, std::to_string(i)));
        }
        // The boxes were made from "5" down to "1". Turning the list round puts "1" at index 0,
        // which item() relies on.
        std::reverse(items.begin(), items.end());
    }

    // Numbers start at 1. A test that adds a box named "6" has to append it to items as well,
    // since z_values_top_first() turns each name into an index here.
    std::shared_ptr<box_item> item(int number) const { return items[static_cast<std::size_t>(number - 1)]; }

    // The movable items' names, topmost first, as the canvas paints them (reversed).
    names top_first() const
    {
        names result;
        const auto& order = canvas.paint_order();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const visual_canvas* shown = (*it)->as_canvas();
            // This drops children that are not item canvases, such as the band, and items in fixed
            // layers. What is left is identified by its tooltip, which carries the name given to
            // add_box.
            if (shown != nullptr && shown->data_context() && shown->data_context()->z_order_movable()) {
                result.push_back(shown->tooltip());
            }
        }
        return result;
    }
    std::vector<double> z_values_top_first() const
    {
        std::vector<double> values;
        for (const auto& name : top_first()) {
            values.push_back(item(std::stoi(name))->z_order_get());
        }
        return values;
    }

    std::vector<std::shared_ptr<box_item>> items;
};

TEST_F(surface_z_order, new_items_are_numbered_upwards_from_the_middle_of_the_movable_range)
{
    EXPECT_EQ(item(5)->z_order_get(), m);
    EXPECT_EQ(item(1)->z_order_get(), m + 4);
    EXPECT_EQ(item(1)->item_canvas()->z_index(), m + 4);
    // The next value is kept one above the highest number handed out: five items took m to m + 4.
    EXPECT_EQ(surface.z_order_dynamic_top_next(), m + 5);
    EXPECT_EQ(top_first(), (names{"1", "2", "3", "4", "5"}));
}

TEST_F(surface_z_order, the_worked_numbers_with_one_item_of_five_selected)
{
    struct command_case {
        const char* name;
        void (placement_surface::*command)(const placement_item::item_list&);
        names order;
        std::vector<double> numbers;
        double next;
    };
    // Each command rewrites all five values as a run of consecutive numbers around m. "To top" and
    // "to bottom" give m + 2 down to m - 2, "up" lies one higher and "down" one lower. The next
    // free value is one above the top of the run.
    const command_case cases[] = {
        {"up", &placement_surface::placement_item_z_up, {"1", "3", "2", "4", "5"}, {m + 3, m + 2, m + 1, m, m - 1}, m + 4},
        {"down", &placement_surface::placement_item_z_down, {"1", "2", "4", "3", "5"}, {m + 1, m, m - 1, m - 2, m - 3}, m + 2},
        {"to top", &placement_surface::placement_item_z_to_top, {"3", "1", "2", "4", "5"}, {m + 2, m + 1, m, m - 1, m - 2}, m + 3},
        {"to bottom", &placement_surface::placement_item_z_to_bottom, {"1", "2", "4", "5", "3"}, {m + 2, m + 1, m, m - 1, m - 2}, m + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Activating with a NaN z takes the next free number, so going from 5 to 1 puts "1" on top
        // again. The numbers differ from those of the constructor, but the commands renumber
        // around m, so the expected values do not depend on them.
        for (int i = 5; i >= 1; --i) {  // back to 1..5 from the top
            item(i)->activate(10, 10, 10, 10, std::to_string(i), nan, true);
        }
        ASSERT_EQ(top_first(), (names{"1", "2", "3", "4", "5"}));
        (surface.*c.command)({item(3)});
        EXPECT_EQ(top_first(), c.order);
        EXPECT_EQ(z_values_top_first(), c.numbers);
        EXPECT_EQ(surface.z_order_dynamic_top_next(), c.next);
    }
}

TEST_F(surface_z_order, adjacent_selected_items_move_together_and_the_ends_stay_put)
{
    // Items 2 and 3 pass item 1 as a block and keep their order between themselves.
    surface.placement_item_z_up({item(2), item(3)});
    EXPECT_EQ(top_first(), (names{"2", "3", "1", "4", "5"}));
    surface.placement_item_z_up({item(2)});
    EXPECT_EQ(top_first(), (names{"2", "3", "1", "4", "5"})) << "the topmost stays on top";
    surface.placement_item_z_down({item(4), item(5)});
    EXPECT_EQ(top_first(), (names{"2", "3", "1", "4", "5"})) << "the bottom two stay at the bottom";
    surface.placement_item_z_to_top({item(3), item(2)});
    EXPECT_EQ(top_first(), (names{"2", "3", "1", "4", "5"})) << "already on top, in their own order";
    // The order inside the selection list has no effect: 2 was above 1 before the command and is
    // still above it at the bottom.
    surface.placement_item_z_to_bottom({item(2), item(1)});
    EXPECT_EQ(top_first(), (names{"3", "4", "5", "2", "1"}));
}

TEST_F(surface_z_order, fixed_layers_non_interactive_and_inactive_items_keep_their_values_and_do_not_count)
{
    auto background = add_box(0, 0, 100, 50, placement_item_z_order::background);
    auto pause_point = add_box(20, 0, 1, 50, placement_item_z_order::pause_point);
    // This box has a value inside the movable range and is left out only because it is not
    // interactive; the next one is left out only because it is inactive.
    auto fixed = add_box(30, 0, 10, 10, m + 100, false);
    auto pooled = add_box(40, 0, 10, 10, m + 200);
    pooled->deactivate();
    // All five are passed as selected, but only item 5 can move, and it changes places with item
    // 4.
    surface.placement_item_z_up({background, pause_point, fixed, pooled, item(5)});
    EXPECT_EQ(background->z_order_get(), placement_item_z_order::background);
    EXPECT_EQ(pause_point->z_order_get(), placement_item_z_order::pause_point);
    EXPECT_EQ(fixed->z_order_get(), m + 100);
    EXPECT_EQ(pooled->z_order_get(), m + 200);
    EXPECT_EQ(top_first(), (names{"1", "2", "3", "5", "4"}));
    EXPECT_EQ(item(1)->z_order_get(), m + 3) << "n counts the five movable items and the empty slot";
}

TEST_F(surface_z_order, an_empty_selection_renumbers_compactly_in_the_current_order)
{
    auto high = add_box(0, 0, 1, 1, 998000, true, "6");
    items.push_back(high);
    // Nothing moves, yet the numbering is rewritten: the gap up to 998000 closes and six items
    // take m + 2 down to m - 3.
    surface.placement_item_z_to_top({});
    EXPECT_EQ(top_first(), (names{"6", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(z_values_top_first(), (std::vector<double>{m + 2, m + 1, m, m - 1, m - 2, m - 3}));
}

TEST_F(surface_z_order, equal_values_keep_their_drawing_order_the_later_item_above)
{
    auto lower = add_box(0, 0, 1, 1, m + 50, true, "6");
    auto upper = add_box(0, 0, 1, 1, m + 50, true, "7");
    items.push_back(lower);
    items.push_back(upper);
    ASSERT_EQ(top_first(), (names{"7", "6", "1", "2", "3", "4", "5"}));
    // The tie at m + 50 is settled by drawing order before the new numbers are given. Afterwards
    // the values differ, so the order no longer depends on which box was added later.
    surface.placement_item_z_down({});
    EXPECT_EQ(top_first(), (names{"7", "6", "1", "2", "3", "4", "5"}));
    EXPECT_GT(upper->z_order_get(), lower->z_order_get());
}

TEST_F(surface_z_order, after_a_command_the_next_new_item_lands_on_top)
{
    surface.placement_item_z_down({item(1)});
    auto fresh = add_box(0, 0, 1, 1, nan, true, "6");
    items.push_back(fresh);
    EXPECT_EQ(top_first().front(), "6");
    // Moving "1" down left the top item at m + 1 and the next free value at m + 2, which the new
    // box takes.
    EXPECT_EQ(fresh->z_order_get(), m + 2);
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
