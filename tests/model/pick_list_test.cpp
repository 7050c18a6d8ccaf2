/*
 * Checks the rows and totals derived from a show: pick lists, mortar pick lists, classification
 * weights, trajectory results and the timer tick. Most tests attach a property_change_recorder to
 * one object, change it, and compare the exact list of names raised, so a missing, extra or
 * reordered announcement fails. The two find functions are checked for exact matching and for what
 * they return when nothing fits.
 */
#include "model/classification_weight.h"
#include "model/cue.h"
#include "model/mortar_pick_list_item.h"
#include "model/pick_list_item.h"
#include "model/position_trajectory_result.h"
#include "model/timer_sync_tick.h"

#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::property_change_recorder;
using texts = std::vector<std::string>;

// The weights and the price are exact in binary, so the totals can be compared with EXPECT_EQ: 12
// times 3.25 is exactly 39.
std::shared_ptr<material_item> priced_material(const std::string& guid)
{
    auto m = std::make_shared<material_item>();
    m->set_guid(guid);
    m->set_gross_weight(0.5);
    m->set_net_explosive_weight(0.125);
    m->set_unit_price(3.25);
    m->set_classification("1.4G");
    m->set_stock_level(40);
    return m;
}

TEST(PickListItem, TotalsAreQuantityTimesTheMaterialsValues)
{
    pick_list_item row;
    row.set_material(priced_material("g"));
    row.set_quantity(12);
    EXPECT_EQ(row.gross_weight(), 6.0);
    EXPECT_EQ(row.net_explosive_weight(), 1.5);
    EXPECT_EQ(row.sub_total_price(), 39.0);
    EXPECT_EQ(row.material_classification(), "1.4G");
    EXPECT_EQ(row.stock_level(), 40.0);

    // Totals are computed on each read, so they follow the material.
    row.material()->set_gross_weight(2.0);
    EXPECT_EQ(row.gross_weight(), 24.0);
}

TEST(PickListItem, QuantityAndMaterialChangesAreAnnounced)
{
    pick_list_item row;
    auto m = priced_material("g");
    property_change_recorder changes(row);
    row.set_material(m);
    row.set_material(m);
    row.set_quantity(3);
    row.set_quantity(3);
    m->set_unit_price(4.0);
    // The first set_quantity raises the quantity and both weights, and the repeated setters raise
    // nothing. The last "material" comes from the price change inside the held material, which the
    // row passes on under that name.
    EXPECT_EQ(changes.names, (texts{"material", "quantity", "gross_weight", "net_explosive_weight", "material"}));

    row.set_material(priced_material("other"));
    changes.clear();
    // The old material is still alive here but no longer belongs to the row, so its changes must
    // not reach the row's observers.
    m->set_unit_price(5.0);
    EXPECT_TRUE(changes.names.empty());
    EXPECT_TRUE(m->PropertyChanged.empty());
}

TEST(PickListItem, FindByExactGuid)
{
    std::vector<std::shared_ptr<pick_list_item>> rows;
    for (const char* guid : {"a", "b", "b"}) {
        rows.push_back(std::make_shared<pick_list_item>());
        rows.back()->set_material(priced_material(guid));
    }
    rows.insert(rows.begin(), std::make_shared<pick_list_item>());  // a row without material is skipped
    // The rows are now: no material, "a", "b", "b". The first match wins, at index 2, and the
    // upper-case "B" finds nothing because case counts.
    EXPECT_EQ(pick_list_item::pick_list_item_find(rows, "b"), rows[2]);
    EXPECT_EQ(pick_list_item::pick_list_item_find(rows, "B"), nullptr);
}

TEST(MortarPickListItem, FindsTheRowOfTheCuesPositionCalibreAndExactAngle)
{
    auto where = std::make_shared<position>();
    where->set_position_name("Barge");
    auto m = std::make_shared<material_item>();
    m->set_calibre(100.0);
    cue wanted;
    wanted.set_position(where);
    wanted.set_material(m);
    wanted.set_angle(80.0);

    std::vector<std::shared_ptr<mortar_pick_list_item>> rows;
    // The nearly equal angle goes first, so a search with a tolerance would return row 0. Only an
    // exact comparison reaches row 1.
    for (double angle : {80.000000001, 80.0}) {
        auto row = std::make_shared<mortar_pick_list_item>();
        row->set_position_name("Barge");
        row->set_calibre(100.0);
        row->set_angle(angle);
        rows.push_back(row);
    }
    EXPECT_EQ(mortar_pick_list_item::mortar_pick_list_item_find(rows, wanted), rows[1]);
    // With the name differing only in case, row 1 no longer fits, and row 0 still fails on the
    // angle.
    rows[1]->set_position_name("barge");
    EXPECT_EQ(mortar_pick_list_item::mortar_pick_list_item_find(rows, wanted), nullptr);
}

TEST(MortarPickListItem, DescriptiveAngleFollowsTheFlag)
{
    mortar_pick_list_item row;
    row.set_angle(200.0);
    EXPECT_EQ(row.descriptive_angle(), "200");
    property_change_recorder changes(row);
    row.set_using_descriptive_angles(true);
    row.set_quantity(2);
    // The text depends on the flag, so switching it announces both properties, whereas a new
    // quantity leaves the text alone. For 200 the text changes from "200" to "DOWN/RIGHT 20".
    EXPECT_EQ(changes.names, (texts{"using_descriptive_angles", "descriptive_angle", "quantity"}));
    EXPECT_EQ(row.descriptive_angle(), "DOWN/RIGHT 20");
}

// The second write of 12.5 is equal to the stored value, so gross_weight appears once.
TEST(ClassificationWeight, StartsEmptyAndAnnouncesChanges)
{
    classification_weight total;
    EXPECT_EQ(total.classification(), "");
    property_change_recorder changes(total);
    total.set_classification("1.3G");
    total.set_gross_weight(12.5);
    total.set_gross_weight(12.5);
    total.set_net_explosive_weight(3.0);
    EXPECT_EQ(changes.names, (texts{"classification", "gross_weight", "net_explosive_weight"}));
}

TEST(PositionTrajectoryResult, KeepsOnlyStrictlyLargerRadii)
{
    position_trajectory_result result;
    property_change_recorder changes(result);
    // The largest radius starts at 0.0, so a radius of 0.0 is not larger and its cause is dropped.
    result.record_if_largest_blind_radius(0.0, "nothing");
    EXPECT_EQ(result.largest_blind_radius(), 0.0);
    EXPECT_EQ(result.largest_blind_cause(), "");
    EXPECT_TRUE(changes.names.empty());

    result.record_if_largest_blind_radius(5.0, "first shell");
    result.record_if_largest_blind_radius(4.0, "second shell");
    // A tie keeps the earlier cause. Of the three blind radii only the first is stored, which is
    // why the name appears once in the list below.
    result.record_if_largest_blind_radius(5.0, "third shell");
    EXPECT_EQ(result.largest_blind_radius(), 5.0);
    EXPECT_EQ(result.largest_blind_cause(), "first shell");
    result.record_if_largest_muzzle_break_radius(2.0, "mine");
    result.record_if_largest_near_blind_radius(9.0, "cake");
    EXPECT_EQ(changes.names,
              (texts{"largest_blind_radius", "largest_muzzle_break_radius", "largest_near_blind_radius"}));
    EXPECT_EQ(result.largest_near_blind_cause(), "cake");
}

TEST(TimerSyncTick, EveryTickIsAnnounced)
{
    timer_sync_tick tick;
    property_change_recorder changes(tick);
    tick.timer_tick();
    tick.timer_tick();
    // Two ticks have brought the count to 2, so this sets an equal value and raises nothing. The
    // four announcements are the two ticks, the jump to the maximum and the tick after it.
    tick.set_timer_sync_ticks(2);
    tick.set_timer_sync_ticks(std::numeric_limits<std::int32_t>::max());
    tick.timer_tick();
    EXPECT_EQ(changes.count("timer_sync_ticks"), 4U);
    // A tick at the maximum wraps to the minimum. Plain signed overflow is undefined in C++, so
    // the increment has to be done in a way that defines this result.
    EXPECT_EQ(tick.timer_sync_ticks(), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace Skorvan::DataModels
