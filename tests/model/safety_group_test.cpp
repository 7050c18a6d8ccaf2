/*
 * Checks how a safety group gets the name it shows and how group numbers map to the bits of a
 * 32-bit mask. An item shows its own name if it has one, else the name its default item shows, and
 * at the end of that chain the built-in name for its number. A changed default name reaches the
 * items that lean on it as a property change, which a recorder attached to the item collects.
 */
#include "model/material_safety_group_item.h"
#include "model/position_safety_group_item.h"
#include "model/safety_group_mask.h"

#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::property_change_recorder;
using texts = std::vector<std::string>;

TEST(SafetyGroupNames, ANameOfItsOwnElseTheBuiltInName)
{
    struct name_case {
        std::int32_t number;
        const char* position_name;
        const char* material_name;
    };
    // The cases sit on both sides of the range 0 to 31: 32 and -1 give an empty name and do not
    // fail.
    for (const auto& c : {name_case{0, "Front 1", "Wheels ALL"}, name_case{23, "Stage", "Shells 300mm/12in"},
                          name_case{31, "Wall", "Close Proximity ALL"}, name_case{32, "", ""},
                          name_case{-1, "", ""}}) {
        EXPECT_EQ(position_safety_group_item(c.number).get_group_name(), c.position_name) << c.number;
        EXPECT_EQ(material_safety_group_item(c.number).get_group_name(), c.material_name) << c.number;
    }
    position_safety_group_item stage(23);
    stage.set_group_name("Main stage");
    EXPECT_EQ(stage.get_group_name(), "Main stage");
    EXPECT_EQ(position_safety_group_item(5, "Jetty").group_name(), "Jetty");
}

TEST(SafetyGroupNames, AScriptGroupShowsItsDefaultUntilItHasANameOfItsOwn)
{
    auto default_item = std::make_shared<position_safety_group_item>(23, "Stage Left");
    position_safety_group_item script_item(default_item, "");
    EXPECT_EQ(script_item.group_number(), 23);
    EXPECT_EQ(script_item.get_group_name(), "Stage Left");

    property_change_recorder changes(script_item);
    script_item.set_group_name("Stage Left");  // equal to what the default shows: stored empty
    EXPECT_EQ(script_item.own_group_name(), "");
    EXPECT_TRUE(changes.names.empty());

    // The script item has no name of its own, so what it shows changes with its default, and it
    // has to announce that to its own listeners.
    default_item->set_group_name("Stage West");
    EXPECT_EQ(changes.names, (texts{"group_name"}));
    EXPECT_EQ(script_item.get_group_name(), "Stage West");

    script_item.set_group_name("Stage");  // the built-in name differs from what the default shows
    EXPECT_EQ(script_item.own_group_name(), "Stage");
    EXPECT_EQ(script_item.get_group_name(), "Stage");
}

TEST(SafetyGroupNames, TheChainFallsBackToTheLastItemsBuiltInName)
{
    auto root = std::make_shared<material_safety_group_item>(4);
    auto middle = std::make_shared<material_safety_group_item>(root, "");
    material_safety_group_item leaf(middle, "");
    EXPECT_EQ(leaf.get_group_name(), "Flares ALL");
    root->set_group_name("Flares (hand)");
    EXPECT_EQ(leaf.get_group_name(), "Flares (hand)");
}

TEST(SafetyGroupNames, SetDefaultTakesTheNumberAndFollowsOnlyTheNewestDefault)
{
    auto first = std::make_shared<position_safety_group_item>(2, "Front left");
    auto second = std::make_shared<position_safety_group_item>(7, "Jetty");
    position_safety_group_item item;
    property_change_recorder changes(item);
    item.set_default(first);
    item.set_default(second);
    // The number is announced for each new default, but the name is not, although the second call
    // changes the shown name to Jetty.
    EXPECT_EQ(changes.names, (texts{"group_number", "group_number"}));
    EXPECT_EQ(item.group_number(), 7);
    changes.clear();
    first->set_group_name("Front west");
    EXPECT_TRUE(changes.names.empty());
    second->set_group_name("Jetty north");
    EXPECT_EQ(changes.names, (texts{"group_name"}));
}

TEST(SafetyGroupNames, ADefaultChainThatLoopsStillEnds)
{
    auto a = std::make_shared<position_safety_group_item>(3);
    auto b = std::make_shared<position_safety_group_item>(a, "");
    // Closes the loop from a to b and back to a. Neither has a name of its own, so the lookup has
    // to stop by itself and use the built-in name for number 3.
    a->set_default(b);
    EXPECT_EQ(b->get_group_name(), "Front 4");
    a->set_default(nullptr);  // the two items hold each other
}

TEST(SafetyGroupMask, BitNSelectsGroupN)
{
    EXPECT_EQ(safety_group_mask::groups_in(0x80000001U), (std::vector<std::int32_t>{0, 31}));
    EXPECT_EQ(safety_group_mask::groups_in(0), (std::vector<std::int32_t>{}));
    EXPECT_EQ(safety_group_mask::bit_of(23), 0x00800000U);
    // Shifting a 32-bit value by 32 is undefined in C++, so a number past the last bit must be
    // caught before the shift; it gives an empty mask.
    EXPECT_EQ(safety_group_mask::bit_of(32), 0U);
    EXPECT_TRUE(safety_group_mask::contains(0x00800000U, 23));
    EXPECT_FALSE(safety_group_mask::contains(0x00800000U, 22));
}

}  // namespace
}  // namespace Skorvan::DataModels
