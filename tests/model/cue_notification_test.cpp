/*
 * Checks what a cue announces, and how often, when its time, material, position or the show's
 * firing pulse changes. The fixture builds two sequences whose cues share one material, so one
 * setter call travels from the shared object through the cues to whatever holds them. Recorders
 * collect the raised property names in order and the tests compare the whole list, so a repeated
 * or missing announcement fails. Other tests drop cues, lists and sequences to see that their
 * hooks go with them, and the last ones check values read through a cue and the lookups on
 * positions.
 */
#include "model/cue.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"
#include "model/position.h"
#include "model/sequence.h"

#include "model_test_show.h"
#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::model_test_show;
using Skorvan::testing::property_change_recorder;
using names = std::vector<std::string>;

// Two sequences of three cues each over one shared material.
class CueNotifications : public ::testing::Test {
protected:
    // Members are initialised in declaration order and make_generated() uses show, so show has to
    // stay declared before the two sequences.
    model_test_show show{3, 1};
    std::shared_ptr<sequence> first = make_generated();
    std::shared_ptr<sequence> second = make_generated();

    // Three positions with a time step of 1.0 give cues at 0, 1 and 2; later tests count on the
    // second at 1.0 and the third at 2.0. The counts are set before generate_cues(), which builds
    // from them.
    std::shared_ptr<sequence> make_generated()
    {
        auto s = show.make_sequence();
        s->set_positions_step_count(3);
        s->set_positions_time_step(1.0);
        s->generate_cues();
        return s;
    }

    const std::shared_ptr<material_item>& material() const { return show.materials[0]; }
};

// With a lift of 1.5, 10.0 gives 8.5, and the expected 8.45 takes off a pulse of 0.05 as well. At
// 1.0 the same sum gives -0.55, so a fire time below zero is kept, not clamped.
TEST_F(CueNotifications, FireTimeIsCueTimeLessLiftTimeAndFiringPulse)
{
    auto c = first->generated_cues()[0];
    material()->set_lift_time(1.5);
    c->set_cue_time(10.0);
    EXPECT_DOUBLE_EQ(c->fire_time(), 8.45);
    c->set_cue_time(1.0);
    EXPECT_DOUBLE_EQ(c->fire_time(), -0.55);
    EXPECT_EQ(c->end_time(), 1.0 + material()->duration());
}

TEST_F(CueNotifications, LiftTimeChangeReachesEveryCueOfTheMaterialOnce)
{
    std::vector<std::unique_ptr<property_change_recorder>> recorders;
    for (const auto& s : {first, second}) {
        for (const auto& c : s->generated_cues()) {
            recorders.push_back(std::make_unique<property_change_recorder>(*c));
        }
    }
    ASSERT_EQ(recorders.size(), 6U);

    material()->set_lift_time(2.0);
    material()->set_is_switch(true);
    material()->set_calibre(50.0);
    // The list reads as material, fire_time for the lift; material, is_switch for the switch;
    // material alone for the calibre.
    for (const auto& r : recorders) {
        EXPECT_EQ(r->names, (names{"material", "fire_time", "material", "is_switch", "material"}));
    }
}

TEST_F(CueNotifications, FiringPulseChangeReachesEveryCueOfEverySequence)
{
    std::vector<std::unique_ptr<property_change_recorder>> recorders;
    for (const auto& s : {first, second}) {
        for (const auto& c : s->generated_cues()) {
            recorders.push_back(std::make_unique<property_change_recorder>(*c));
        }
    }
    show.pulse->set_time(0.2);
    // Setting the value already held must stay silent, or the lists below would hold fire_time
    // twice.
    show.pulse->set_time(0.2);
    for (const auto& r : recorders) {
        EXPECT_EQ(r->names, (names{"fire_time"}));
    }
    EXPECT_DOUBLE_EQ(first->generated_cues()[1]->fire_time(), 1.0 - 0.2);
}

TEST_F(CueNotifications, PositionChangeIsAnnouncedAsPosition)
{
    auto c = first->generated_cues()[0];
    property_change_recorder changes(*c);
    c->position()->set_height(2.5);
    c->position()->set_height(2.5);
    EXPECT_EQ(changes.names, (names{"position"}));
}

// Times are kept to three decimals. 2.0004 becomes 2.000, the value already held, so nothing is
// raised; 2.0006 becomes 2.001, which raises cue_time and the fire_time derived from it.
TEST_F(CueNotifications, CueTimeIsRoundedBeforeItIsCompared)
{
    auto c = first->generated_cues()[0];
    c->set_cue_time(2.0);
    property_change_recorder changes(*c);
    c->set_cue_time(2.0004);
    EXPECT_TRUE(changes.names.empty());
    c->set_cue_time(2.0006);
    EXPECT_EQ(changes.names, (names{"cue_time", "fire_time"}));
    EXPECT_EQ(c->cue_time(), 2.001);
}

TEST_F(CueNotifications, AMaterialChangeIsAnnouncedOncePerHolder)
{
    // Only the first sequence's three cues are listed. The second's hear the price change too but
    // are in no list, so the count is 3, not 6.
    observable_collection<cue> cue_list(first->generated_cues());
    auto row = std::make_shared<pick_list_item>();
    row->set_material(material());
    observable_collection<material_item> materials{material()};

    int cue_list_replacements = 0;
    auto cue_list_hook = cue_list.CollectionChanged.subscribe(
        [&](const observable_collection<cue>&, const collection_changed_args<cue>& change) {
            cue_list_replacements += change.action == collection_change_action::replace ? 1 : 0;
        });
    int material_list_replacements = 0;
    auto material_list_hook = materials.CollectionChanged.subscribe(
        [&](const observable_collection<material_item>&, const collection_changed_args<material_item>& change) {
            material_list_replacements += change.action == collection_change_action::replace ? 1 : 0;
        });
    property_change_recorder row_changes(*row);
    property_change_recorder cue_changes(*first->generated_cues()[2]);

    material()->set_unit_price(3.25);

    EXPECT_EQ(cue_list_replacements, 3);  // one per cue in the list
    EXPECT_EQ(material_list_replacements, 1);
    EXPECT_EQ(row_changes.names, (names{"material"}));
    EXPECT_EQ(cue_changes.names, (names{"material"}));
}

TEST_F(CueNotifications, RemovedAndDestroyedHoldersAreUnhooked)
{
    observable_collection<cue> cue_list(first->generated_cues());
    int replacements = 0;
    auto hook = cue_list.CollectionChanged.subscribe(
        [&](const observable_collection<cue>&, const collection_changed_args<cue>& change) {
            replacements += change.action == collection_change_action::replace ? 1 : 0;
        });
    auto removed = cue_list[0];
    cue_list.remove_at(0);
    property_change_recorder removed_changes(*removed);
    material()->set_calibre(75.0);
    EXPECT_EQ(replacements, 2);                        // the two cues still held
    EXPECT_EQ(removed_changes.names, (names{"material"}));  // the cue itself still follows its material

    // Regenerating leaves the old cues to their holders; once nobody holds them they end.
    std::weak_ptr<cue> old_cue = cue_list[0];
    // old_cue watches what was the second cue, since index 0 moved up with the removal. Both the
    // list and the sequence hold it, so it can end only after the clear and the regeneration.
    cue_list.clear();
    first->generate_cues();
    EXPECT_TRUE(old_cue.expired());

    // With every holder gone, nothing is left hooked on the material or the positions.
    removed.reset();
    first.reset();
    second.reset();
    EXPECT_TRUE(material()->PropertyChanged.empty());
    EXPECT_TRUE(show.positions[0]->PropertyChanged.empty());
}

TEST_F(CueNotifications, ReplacingTheMaterialMovesTheHook)
{
    auto c = first->generated_cues()[0];
    auto other = std::make_shared<material_item>();
    property_change_recorder changes(*c);
    c->set_material(material());
    EXPECT_TRUE(changes.names.empty());
    c->set_material(other);
    EXPECT_EQ(changes.names, (names{"material"}));
    changes.clear();
    // The old material still has listeners in the other two cues, the second sequence and the
    // first sequence's own material list. They are taken off it here, so the empty check below can
    // show that c let go as well.
    first->generated_cues()[1]->set_material(other);
    first->generated_cues()[2]->set_material(other);
    second.reset();  // its cues end with it
    first->sequence_material_items().clear();

    material()->set_shots(25.0);
    EXPECT_TRUE(changes.names.empty());
    EXPECT_TRUE(material()->PropertyChanged.empty());
    other->set_shots(10.0);
    EXPECT_EQ(changes.names, (names{"material"}));
}

// c is the last holder of the third cue. Without a sequence there is no pulse to take off, so cue
// time 2.0 less lift 1.0 gives 1.0, not 0.95; the link back turns null and the number falls to 0.
TEST_F(CueNotifications, ACueOutlivingItsSequenceKeepsWorking)
{
    material()->set_lift_time(1.0);
    auto c = first->generated_cues()[2];
    first.reset();
    EXPECT_EQ(c->sequence(), nullptr);
    EXPECT_EQ(c->sequence_number(), 0);
    EXPECT_DOUBLE_EQ(c->fire_time(), 2.0 - 1.0);
}

TEST(Cue, PassThroughsReadTheHeldObjects)
{
    model_test_show show(1, 1);
    auto s = show.make_sequence();
    s->set_sequence_number(4);
    s->set_sequence_hint("opening");
    s->set_positions_step_count(1);
    s->generate_cues();
    auto c = s->generated_cues()[0];
    // These are set after the cue was generated, so copies taken at generation would not match
    // below.
    auto& m = *show.materials[0];
    m.set_description("Red peony");
    m.set_label_description("Peony");
    m.set_type("Shell");
    m.set_calibre(75.0);
    m.set_shots(1.0);
    m.set_duration(3.0);
    EXPECT_EQ(c->material_description(), "Red peony");
    EXPECT_EQ(c->material_label_description(), "Peony");
    EXPECT_EQ(c->material_type(), "Shell");
    EXPECT_EQ(c->part_number(), "PN0");
    EXPECT_EQ(c->material_guid(), "m0");
    EXPECT_EQ(c->material_calibre(), 75.0);
    EXPECT_EQ(c->duration(), 3.0);
    EXPECT_EQ(c->position_name(), "P0");
    EXPECT_EQ(c->sequence_number(), 4);
    EXPECT_EQ(c->sequence_hint(), "opening");
}

// 180 is accepted and 181 refused. The angle goes back to 90 before the mass becomes zero, so the
// last refusal comes from the mass alone.
TEST(Cue, TrajectoryNeedsBallisticDataAndAnAngleAtMost180)
{
    auto m = std::make_shared<material_item>();
    m->set_burst_diameter(60.0);
    m->set_muzzle_velocity(50.0);
    m->set_projectile_mass(100.0);
    m->set_projectile_diameter(75.0);
    cue c;
    c.set_material(m);
    c.set_angle(180.0);
    EXPECT_TRUE(c.trajectory_can_be_calculated());
    c.set_angle(181.0);
    EXPECT_FALSE(c.get_trajectory_can_be_calculated());
    c.set_angle(90.0);
    m->set_projectile_mass(0.0);
    EXPECT_FALSE(c.trajectory_can_be_calculated());
}

struct saved_position_record {
    std::string position_name;
    std::string wiring_group_custom;
    std::uint32_t safety_group_assignments = 0;
    double height = 0.0;
};

TEST(Position, WiringGroupFallsBackToTheName)
{
    auto a = std::make_shared<position>(saved_position_record{"Left", "", 5, 1.5});
    auto b = std::make_shared<position>(saved_position_record{"Right", "Mortars", 0, 0.0});
    EXPECT_EQ(a->wiring_group(), "Left");
    EXPECT_EQ(b->wiring_group(), "Mortars");
    EXPECT_EQ(a->height(), 1.5);
    EXPECT_EQ(a->safety_group_assignments(), 5U);

    property_change_recorder changes(*a);
    // Only the custom name is announced, although wiring_group() moves from Left to Left rack; a
    // listener interested in the group has to watch wiring_group_custom.
    a->set_wiring_group_custom("Left rack");
    EXPECT_EQ(changes.names, (names{"wiring_group_custom"}));
    EXPECT_EQ(a->get_wiring_group(), "Left rack");
}

TEST(Position, LookupsByNameIgnoreCaseAndByGroupAreExact)
{
    model_test_show show(0, 0);
    std::vector<std::shared_ptr<position>> positions{std::make_shared<position>(saved_position_record{"Stage", "", 0, 0}),
                                                     std::make_shared<position>(saved_position_record{"Roof", "Stage", 0, 0}),
                                                     std::make_shared<position>(saved_position_record{"Barge", "stage", 0, 0})};
    // Name lookup folds case but does not trim, so the trailing space gives null. Group lookup
    // takes Stage as written, which leaves out Barge with its lower-case group.
    EXPECT_EQ(position::find_position(positions, "STAGE"), positions[0]);
    EXPECT_EQ(position::find_position(positions, "Stage "), nullptr);
    const auto grouped = position::find_wiring_group_positions(positions, "Stage");
    ASSERT_EQ(grouped.size(), 1U);  // not the position named Stage, whose own group is empty
    EXPECT_EQ(grouped[0], positions[1]);
}

}  // namespace
}  // namespace Skorvan::DataModels
