/*
 * Checks how a sequence turns its positions, materials and step settings into a list of cues
 * sorted by time. An outer walk steps over the positions and settles materials, time and angle for
 * each step; an inner walk then steps over the chosen materials at that position and makes the
 * cues. Settings that start with positions_ steer the outer walk, those that start with position_
 * the inner one. visualise_cues hands the cues back, while generate_cues leaves them in
 * generated_cues and can stretch the duration. The last tests cover change notices and rebuilding
 * a sequence from a saved record.
 */
#include "model/sequence.h"
#include "model/sequence_math.h"

#include "model_test_show.h"
#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::model_test_show;
using Skorvan::testing::property_change_recorder;

// Like the two helpers below, this keeps the order of the list it gets, so a comparison with an
// expected list also checks the order of the cues.
std::vector<std::string> names_of(const std::vector<std::shared_ptr<cue>>& cues)
{
    std::vector<std::string> names;
    for (const auto& c : cues) {
        names.push_back(c->position_name());
    }
    return names;
}

std::vector<double> times_of(const std::vector<std::shared_ptr<cue>>& cues)
{
    std::vector<double> times;
    for (const auto& c : cues) {
        times.push_back(c->cue_time());
    }
    return times;
}

std::vector<double> angles_of(const std::vector<std::shared_ptr<cue>>& cues)
{
    std::vector<double> angles;
    for (const auto& c : cues) {
        angles.push_back(c->angle());
    }
    return angles;
}

// The position indexes fired at each step, one set per distinct time, in time order.
std::vector<std::set<int>> steps_of(const std::vector<std::shared_ptr<cue>>& cues)
{
    // Times are map keys and compare exactly, so two steps stay apart only if their times differ;
    // cues with the same time and position merge into one entry.
    std::map<double, std::set<int>> by_time;
    for (const auto& c : cues) {
        // Skips the leading letter of the name, so P12 gives 12.
        by_time[c->cue_time()].insert(std::stoi(c->position_name().substr(1)));
    }
    std::vector<std::set<int>> steps;
    for (const auto& [time, indexes] : by_time) {
        steps.push_back(indexes);
    }
    return steps;
}

struct walk_case {
    const char* name;
    sequence_step_function function;
    int positions;
    int steps;
    // One set for each step. A W step holds a position and its mirror, or a single index where the
    // two meet in the middle.
    std::vector<std::set<int>> expected;
};

class PositionsWalk : public ::testing::TestWithParam<walk_case> {};

TEST_P(PositionsWalk, FiresThePositionsInTheOrderOfItsFunction)
{
    const auto& param = GetParam();
    model_test_show show(param.positions, 1);
    auto s = show.make_sequence();
    s->set_positions_step_function(param.function);
    s->set_positions_step_count(param.steps);
    // steps_of tells the steps apart by their times; with no time between them they would all fall
    // into one set.
    s->set_positions_time_step(1.0);

    EXPECT_EQ(steps_of(s->visualise_cues()), param.expected);
}

// Z turns at the ends without firing an end twice, so three positions give 0 1 2 1 0 1 2. W pairs
// index i with n - 1 - i: five positions give 0 with 4, 1 with 3, then 2 alone, where W_IN turns
// and W_OUT starts. With four positions the innermost pair is 1 with 2, and the next step goes
// straight back to 0 with 3.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionsWalk,
    ::testing::Values(walk_case{"loop", SEQUENCE_STEP_FUNCTION_LOOP, 3, 5, {{0}, {1}, {2}, {0}, {1}}},
                      walk_case{"cue", SEQUENCE_STEP_FUNCTION_CUE, 3, 4, {{0}, {1}, {2}, {0}}},
                      walk_case{"z", SEQUENCE_STEP_FUNCTION_Z, 3, 7, {{0}, {1}, {2}, {1}, {0}, {1}, {2}}},
                      walk_case{"z_single", SEQUENCE_STEP_FUNCTION_Z, 1, 3, {{0}, {0}, {0}}},
                      walk_case{"z_two", SEQUENCE_STEP_FUNCTION_Z, 2, 4, {{0}, {1}, {0}, {1}}},
                      walk_case{"w_in", SEQUENCE_STEP_FUNCTION_W_IN, 5, 6,
                                {{0, 4}, {1, 3}, {2}, {1, 3}, {0, 4}, {1, 3}}},
                      walk_case{"w_out", SEQUENCE_STEP_FUNCTION_W_OUT, 5, 4, {{2}, {1, 3}, {0, 4}, {1, 3}}},
                      walk_case{"w_in_even", SEQUENCE_STEP_FUNCTION_W_IN, 4, 4, {{0, 3}, {1, 2}, {0, 3}, {1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionsLoop, TimeCycleResetResetsTheStepNotTheTime)
{
    model_test_show show(3, 1);
    auto s = show.make_sequence();
    s->set_positions_step_count(5);
    s->set_positions_initial_time(10.0);
    s->set_positions_time_step(2.0);
    EXPECT_EQ(names_of(s->visualise_cues()), (std::vector<std::string>{"P0", "P1", "P2", "P0", "P1"}));
    EXPECT_EQ(times_of(s->visualise_cues()), (std::vector<double>{10, 12, 14, 16, 18}));

    // With a growing step the reset shows: the fourth step adds the initial step again.
    s->set_positions_time_step_accel(2.0);
    // The step is added first and doubled afterwards: 10 + 2 = 12, then 12 + 4 = 16. The fourth
    // step wraps to P0 and puts the step back to 2, which gives 18, and the fifth adds 4 to reach
    // 22.
    EXPECT_EQ(times_of(s->visualise_cues()), (std::vector<double>{10, 12, 16, 18, 22}));
    s->set_positions_time_cycle_reset(false);
    // Without the reset the doubling runs on across the wrap, so the steps are 2, 4, 8 and 16.
    EXPECT_EQ(times_of(s->visualise_cues()), (std::vector<double>{10, 12, 16, 24, 40}));
}

TEST(PositionsLoop, AngleCycleResetIsFollowedByTheStepOfThatSameStep)
{
    model_test_show show(3, 1);
    auto s = show.make_sequence();
    s->set_positions_step_count(6);
    s->set_positions_time_step(1.0);
    s->set_positions_angle_step(10.0);
    // At the wrap the angle goes back to 0 and the step of 10 is still added, so the second cycle
    // starts at 10 and not at 0.
    EXPECT_EQ(angles_of(s->visualise_cues()), (std::vector<double>{0, 10, 20, 10, 20, 30}));
    s->set_positions_angle_cycle_reset(false);
    EXPECT_EQ(angles_of(s->visualise_cues()), (std::vector<double>{0, 10, 20, 30, 40, 50}));
}

TEST(PositionsW, MirroredPositionGetsTheMirroredAngleAndNegatedPositionSteps)
{
    model_test_show show(5, 1);
    auto s = show.make_sequence();
    s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_W_IN);
    s->set_positions_step_count(1);
    s->set_positions_initial_angle(30.0);
    s->set_position_step_count(2);
    s->set_position_angle_step(5.0);
    s->set_position_angle_cycle_reset(false);  // one material: every step would wrap to it

    const auto cues = s->visualise_cues();
    ASSERT_EQ(cues.size(), 4U);
    EXPECT_EQ(names_of(cues), (std::vector<std::string>{"P0", "P0", "P4", "P4"}));
    // P4 mirrors P0: its start is 180 - 30 = 150, and the inner step of 5 is taken away instead of
    // added, which gives 145.
    EXPECT_EQ(angles_of(cues), (std::vector<double>{30, 35, 150, 145}));
}

TEST(PositionsW, AngleResetTurnsTheSweepBackWithoutResettingTheAngle)
{
    model_test_show show(3, 1);
    auto s = show.make_sequence();
    s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_W_IN);
    s->set_positions_step_count(4);
    s->set_positions_initial_angle(30.0);
    s->set_positions_angle_step(10.0);
    s->set_positions_time_step(1.0);
    // With three positions, P2 fires only as the mirror of P0, so leaving it out keeps one angle
    // for each step.
    std::vector<double> unmirrored;
    for (const auto& c : s->visualise_cues()) {
        if (c->position_name() != "P2") {
            unmirrored.push_back(c->angle());
        }
    }
    // With three positions the walk turns after each move. Each turn flips the sign of the step,
    // so the angle goes from 30 up to 40, back to 30 and up again.
    EXPECT_EQ(unmirrored, (std::vector<double>{30, 40, 30, 40}));

    s->set_positions_angle_cycle_reset(false);
    unmirrored.clear();
    for (const auto& c : s->visualise_cues()) {
        if (c->position_name() != "P2") {
            unmirrored.push_back(c->angle());
        }
    }
    // With the reset off, the bounces no longer touch the step, and 10 is added each time.
    EXPECT_EQ(unmirrored, (std::vector<double>{30, 40, 50, 60}));
}

TEST(PositionsW, TimeStepIsScaledBeforeItIsAdded)
{
    model_test_show show(3, 1);
    auto s = show.make_sequence();
    s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_W_IN);
    s->set_positions_step_count(4);
    s->set_positions_time_step(1.0);
    s->set_positions_time_step_accel(2.0);
    // Generates anew on each call, so the second check below sees the changed reset flag.
    const auto times = [&] {
        std::vector<double> seen;
        for (const auto& c : s->visualise_cues()) {
            if (c->position_name() != "P2") {
                seen.push_back(c->cue_time());
            }
        }
        return seen;
    };
    EXPECT_EQ(times(), (std::vector<double>{0, 2, 4, 6}));  // each bounce resets the step to 1 before it is doubled
    s->set_positions_time_cycle_reset(false);
    // The step doubles before each addition and is not put back: 0 + 2, 2 + 4, 6 + 8.
    EXPECT_EQ(times(), (std::vector<double>{0, 2, 6, 14}));
}

TEST(PositionLevelLoop, CycleResetReturnsToTheStartAngleButKeepsTheGrownStep)
{
    model_test_show show(1, 2);
    auto s = show.make_sequence();
    s->set_positions_step_count(1);
    s->set_positions_material_count(2);
    s->set_position_step_count(4);
    s->set_position_angle_step(10.0);
    s->set_position_angle_step_accel(2.0);
    s->set_position_time_step(1.0);
    // Keeps the time from returning to its start at the wrap. The cues are sorted by time, and the
    // expected angles are in the order of the steps.
    s->set_position_time_cycle_reset(false);
    // The step doubles before it is used: 10 becomes 20, which gives 20. At the wrap to the first
    // material the step grows to 40 but the angle returns to 0, and the next step uses 80. The
    // outer loop differs: there the wrap is followed by one more addition.
    EXPECT_EQ(angles_of(s->visualise_cues()), (std::vector<double>{0, 20, 0, 80}));
}

TEST(PositionLevelW, FourMaterialsPairEachWithItsMirror)
{
    model_test_show show(1, 4);
    auto s = show.make_sequence();
    s->set_positions_step_count(1);
    s->set_positions_material_count(4);
    s->set_positions_initial_angle(50.0);
    s->set_position_step_function(SEQUENCE_STEP_FUNCTION_W_IN);
    // Two steps over four materials make four cues, since each step fires a pair.
    s->set_position_step_count(2);
    s->set_position_angle_step(10.0);
    s->set_position_angle_step_accel(1.0);

    const auto cues = s->visualise_cues();
    ASSERT_EQ(cues.size(), 4U);
    std::vector<std::string> guids;
    for (const auto& c : cues) {
        guids.push_back(c->material_guid().value());
    }
    EXPECT_EQ(guids, (std::vector<std::string>{"m0", "m3", "m1", "m2"}));
    // The angle follows the index of the material: m3 gets 50 + 3 * 10 = 80 and m2 gets 70. So the
    // mirror at this level is one of index, not the 180 - angle that the outer W uses.
    EXPECT_EQ(angles_of(cues), (std::vector<double>{50, 80, 60, 70}));
}

TEST(PositionLevelZ, BouncesOverTheMaterialsWithTheAngleFollowingTheIndex)
{
    model_test_show show(1, 3);
    auto s = show.make_sequence();
    s->set_positions_step_count(1);
    s->set_positions_material_count(3);
    s->set_position_step_function(SEQUENCE_STEP_FUNCTION_Z);
    // Five steps over three materials are one way out and back, and m2, where the walk turns,
    // fires once.
    s->set_position_step_count(5);
    s->set_position_angle_step(10.0);
    s->set_position_time_step(1.0);

    const auto cues = s->visualise_cues();
    std::vector<std::string> guids;
    for (const auto& c : cues) {
        guids.push_back(c->material_guid().value());
    }
    EXPECT_EQ(guids, (std::vector<std::string>{"m0", "m1", "m2", "m1", "m0"}));
    // The bounce after m2 takes the angle back by two steps, so it follows the index back.
    EXPECT_EQ(angles_of(cues), (std::vector<double>{0, 10, 20, 10, 0}));
}

TEST(CueValues, TimesClampAtZeroAngleWrapsAndTimesRoundHalfEven)
{
    struct value_case {
        double initial_time;
        double initial_angle;
        double cue_time;
        double angle;
    };
    // -30 wraps to 330, while a time of -5 is cut off at 0. The last two times are 1/16 and 3/16,
    // which a double holds exactly, so they are true ties at three decimals: 0.0625 goes down to
    // 0.062 and 0.1875 up to 0.188. Rounding halves up would give 0.063 for the first.
    for (const auto& c : {value_case{-5.0, -30.0, 0.0, 330.0}, value_case{1.0, 370.0, 1.0, 10.0},
                          value_case{0.0625, 0.0, 0.062, 0.0}, value_case{0.1875, 720.0, 0.188, 0.0}}) {
        model_test_show show(1, 1);
        auto s = show.make_sequence();
        s->set_positions_step_count(1);
        s->set_positions_initial_time(c.initial_time);
        s->set_positions_initial_angle(c.initial_angle);
        const auto cues = s->visualise_cues();
        ASSERT_EQ(cues.size(), 1U);
        EXPECT_EQ(cues[0]->cue_time(), c.cue_time) << c.initial_time;
        EXPECT_EQ(cues[0]->angle(), c.angle) << c.initial_angle;
    }
}

TEST(CueValues, EachCueLinksItsSequencePositionAndMaterial)
{
    model_test_show show(2, 1);
    auto s = show.make_sequence();
    s->set_positions_step_count(2);
    const auto cues = s->visualise_cues();
    ASSERT_EQ(cues.size(), 2U);
    EXPECT_EQ(cues[0]->sequence(), s);
    // The cues must point to the very objects the show holds; the comparison is of pointers, so an
    // equal copy would fail.
    EXPECT_EQ(cues[0]->position(), show.positions[0]);
    EXPECT_EQ(cues[1]->position(), show.positions[1]);
    EXPECT_EQ(cues[1]->material(), show.materials[0]);
}

TEST(MaterialSelection, OffsetAndStepWrapByPositiveModulo)
{
    struct selection_case {
        int offset;
        int step;
        std::vector<std::string> expected;  // first material of each of three positions steps
    };
    // The first material is offset plus step number times step, taken modulo 3. In C++ -1 % 3 is
    // -1, so a negative result needs 3 added to become the valid index 2. Offset 1 with step -1
    // runs 1, 0, -1, which gives m1, m0, m2.
    for (const auto& c : {selection_case{5, 0, {"m2", "m2", "m2"}}, selection_case{-1, 0, {"m2", "m2", "m2"}},
                          selection_case{0, 1, {"m0", "m1", "m2"}}, selection_case{1, -1, {"m1", "m0", "m2"}}}) {
        model_test_show show(3, 3);
        auto s = show.make_sequence();
        s->set_positions_step_count(3);
        s->set_positions_time_step(1.0);
        s->set_positions_material_offset(c.offset);
        s->set_positions_material_step(c.step);
        std::vector<std::string> guids;
        for (const auto& cue : s->visualise_cues()) {
            guids.push_back(cue->material_guid().value());
        }
        EXPECT_EQ(guids, c.expected) << c.offset << " " << c.step;
    }
}

TEST(MaterialSelection, CountSelectsConsecutiveMaterialsAndDuplicateRepeatsThem)
{
    model_test_show show(1, 2);
    auto s = show.make_sequence();
    s->set_positions_step_count(1);
    s->set_positions_material_count(3);  // m0 m1 m0: the same material may come twice
    s->set_position_step_count(3);
    s->set_position_time_step(1.0);
    // Repeats each material within its inner step: three steps times two copies make six cues,
    // with the copies side by side.
    s->set_position_material_duplicate(2);
    std::vector<std::string> guids;
    for (const auto& c : s->visualise_cues()) {
        guids.push_back(c->material_guid().value());
    }
    EXPECT_EQ(guids, (std::vector<std::string>{"m0", "m0", "m1", "m1", "m0", "m0"}));

    // No copies means no cues; it is not treated as an error.
    s->set_position_material_duplicate(0);
    EXPECT_TRUE(s->visualise_cues().empty());
}

TEST(Generation, PausePointMakesNothingAndKeepsTheDuration)
{
    model_test_show show(2, 1);
    auto s = show.make_sequence();
    s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
    s->set_positions_step_count(4);
    // A pause has no cues to measure, so the length set by hand is its whole duration and
    // generating must leave it alone.
    s->set_duration(3.0);
    s->generate_cues();
    EXPECT_TRUE(s->generated_cues().empty());
    EXPECT_EQ(s->duration(), 3.0);
}

TEST(Generation, CueAtThePositionLevelMakesNothing)
{
    model_test_show show(2, 1);
    auto s = show.make_sequence();
    s->set_positions_step_count(2);
    // CUE works as a loop in the outer walk but makes nothing in the inner one, and does so
    // without an error.
    s->set_position_step_function(SEQUENCE_STEP_FUNCTION_CUE);
    EXPECT_TRUE(s->visualise_cues().empty());
}

TEST(Generation, DurationGrowsToTheEndOfTheLastBurningCueAndNeverShrinks)
{
    model_test_show show(3, 1);
    show.materials[0]->set_duration(2.0);
    auto s = show.make_sequence();
    s->set_positions_step_count(3);
    s->set_positions_initial_time(10.0);
    s->set_positions_time_step(2.0);
    // Attached after the setup, so it records just what happens from here on.
    property_change_recorder changes(*s);

    s->generate_cues();
    // The cues start at 10, 12 and 14 and burn for 2, so the last one ends at 16. Measured from
    // the initial time of 10, that is a duration of 6.
    EXPECT_EQ(s->duration(), 6.0);
    EXPECT_EQ(s->end_time(), 16.0);
    // The duration grows cue by cue, to 2, 4 and then 6, and each growth is announced; setting it
    // once at the end would give a single notice.
    EXPECT_EQ(changes.count("duration"), 3U);

    // A single cue would need a duration of 2, but the 6 reached before stays.
    s->set_positions_step_count(1);
    s->generate_cues();
    EXPECT_EQ(s->duration(), 6.0);
}

TEST(Generation, EqualTimesKeepTheOrderInWhichTheyWereMade)
{
    // Each step makes a cue at k and one at k - 1, so every time is shared by two steps; the cue
    // of the earlier step must come first on every run, which an unstable sort does not keep.
    model_test_show show(40, 1);
    auto s = show.make_sequence();
    s->set_positions_step_count(40);
    s->set_positions_time_step(1.0);
    s->set_position_step_count(2);
    s->set_position_time_step(-1.0);
    // With one material each inner step wraps to it, and the reset would undo the time step of -1
    // that makes the times overlap.
    s->set_position_time_cycle_reset(false);

    const auto cues = s->visualise_cues();
    // Forty outer steps times two inner ones. The second cue of step 0 would fall at -1 and is
    // held at 0, where the second cue of step 1 falls too.
    ASSERT_EQ(cues.size(), 80U);
    for (std::size_t i = 0; i + 1 < cues.size(); ++i) {
        ASSERT_LE(cues[i]->cue_time(), cues[i + 1]->cue_time());
        if (cues[i]->cue_time() == cues[i + 1]->cue_time()) {
            // Position number and outer step number are the same here, as 40 steps run over 40
            // positions, so the name tells which step made the cue.
            EXPECT_LE(std::stoi(cues[i]->position_name().substr(1)), std::stoi(cues[i + 1]->position_name().substr(1)))
                << "at " << cues[i]->cue_time();
        }
    }
}

TEST(Generation, MissingPositionsOrMaterialsAreReportedErrors)
{
    {
        model_test_show show(0, 1);
        auto s = show.make_sequence();
        s->set_positions_step_count(1);
        EXPECT_THROW(s->visualise_cues(), sequence_generation_error);
        s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_W_IN);
        EXPECT_THROW(s->visualise_cues(), sequence_generation_error);
        // With no steps to take, no position is looked up, so the empty list is not noticed and
        // the result is just empty. The order matters: the same show throws with a step count of
        // 1.
        s->set_positions_step_count(0);
        EXPECT_TRUE(s->visualise_cues().empty());
    }
    {
        model_test_show show(2, 0);
        auto s = show.make_sequence();
        s->set_positions_step_count(1);
        EXPECT_THROW(s->visualise_cues(), sequence_generation_error);
        s->set_positions_material_count(0);  // an empty selection fails at the first material step
        EXPECT_THROW(s->visualise_cues(), sequence_generation_error);
        // The inner walk takes no step, so the empty selection is not reached and nothing is
        // thrown.
        s->set_position_step_count(0);
        EXPECT_TRUE(s->visualise_cues().empty());
    }
}

TEST(Generation, ASequenceOutsideSharedOwnershipRefusesToMakeCues)
{
    model_test_show show(1, 1);
    // Lives on the stack, while a cue gives its sequence back as a shared pointer, which such an
    // object cannot provide. The standard bad_weak_ptr is not a logic_error, so the sequence has
    // to report this case with an error of its own.
    sequence loose(show.pulse);
    loose.positions().add(show.positions[0]);
    loose.sequence_material_items().add(show.materials[0]);
    // The counts are set by hand because make_sequence is not used here. A zero step or duplicate
    // count would give an empty list without making a cue, and the refusal would not be seen.
    loose.set_positions_step_count(1);
    loose.set_positions_material_count(1);
    loose.set_position_step_count(1);
    loose.set_position_material_duplicate(1);
    EXPECT_THROW(loose.visualise_cues(), std::logic_error);
}

TEST(SequenceDefaults, NewSequenceHasTheDocumentedParameters)
{
    // Built directly and not by make_sequence, so these are the values of the constructor. Angle
    // accelerations start at 1 and time accelerations at 0, so the two kinds cannot share one
    // default.
    sequence s(std::make_shared<ignition_time>());
    EXPECT_EQ(s.sequence_hint(), "");
    EXPECT_EQ(s.positions_angle_step_accel(), 1.0);
    EXPECT_EQ(s.position_angle_step_accel(), 1.0);
    EXPECT_EQ(s.positions_time_step_accel(), 0.0);
    EXPECT_EQ(s.position_time_step_accel(), 0.0);
    EXPECT_TRUE(s.positions_time_cycle_reset() && s.positions_angle_cycle_reset());
    EXPECT_TRUE(s.position_time_cycle_reset() && s.position_angle_cycle_reset());
    EXPECT_EQ(s.duration(), 0.0);
    EXPECT_EQ(s.positions_step_function(), SEQUENCE_STEP_FUNCTION_LOOP);
}

TEST(SequenceNotifications, ListsAndThePulseAreAnnouncedUnderTheSequencesNames)
{
    model_test_show show(2, 1);
    auto s = show.make_sequence();
    property_change_recorder changes(*s);

    // A change inside a listed position is announced as a change of the whole list, under the same
    // name as the removal on the next line.
    show.positions[0]->set_height(3.0);
    s->positions().remove_at(1);
    show.materials[0]->set_calibre(75.0);
    show.pulse->set_time(0.1);
    s->set_positions_initial_time(4.0);
    // The same value again: the expected list holds the name once, so a setter stays silent when
    // nothing changes.
    s->set_positions_initial_time(4.0);

    EXPECT_EQ(changes.names, (std::vector<std::string>{"positions", "positions", "sequence_material_items",
                                                        "firing_pulse", "positions_initial_time"}));
}

// The shape of a saved sequence record, as the script file keeps it.
struct saved_sequence_record {
    // The restoring constructor of sequence takes this local type as well as script_sequence, so
    // it reads a record by its member names, and these must match. Members that script files have
    // and this record lacks, such as cue_tops, are not needed to build a sequence.
    std::int32_t sequence_number = 0;
    std::optional<std::string> sequence_hint;
    std::vector<std::string> position_names;
    std::vector<std::string> material_guids;
    double positions_initial_time = 0;
    double positions_initial_angle = 0;
    std::int32_t positions_step_count = 0;
    std::int32_t positions_step_function = 0;
    double positions_angle_step = 0;
    double positions_angle_step_accel = 0;
    double positions_time_step = 0;
    double positions_time_step_accel = 0;
    std::int32_t positions_material_offset = 0;
    std::int32_t positions_material_step = 0;
    std::int32_t positions_material_count = 0;
    // False here, while a new sequence starts with true, so a restored sequence that kept its own
    // defaults would be noticed.
    bool positions_time_cycle_reset = false;
    bool positions_angle_cycle_reset = false;
    std::int32_t position_step_count = 0;
    std::int32_t position_step_function = 0;
    double position_angle_step = 0;
    double position_angle_step_accel = 0;
    double position_time_step = 0;
    double position_time_step_accel = 0;
    std::int32_t position_material_duplicate = 0;
    bool position_time_cycle_reset = false;
    bool position_angle_cycle_reset = false;
};

TEST(SequenceRestore, FindsPositionsIgnoringCaseAndMaterialsByExactGuid)
{
    model_test_show show(2, 2);
    saved_sequence_record saved;
    saved.sequence_number = 7;
    saved.sequence_hint = "finale";
    // Differs in case and in order from the show: p1 must find P1, and the restored list must keep
    // the order of the record, not that of the show.
    saved.position_names = {"p1", "P0"};
    saved.material_guids = {"m1"};
    saved.positions_step_count = 2;
    saved.positions_step_function = SEQUENCE_STEP_FUNCTION_Z;
    saved.positions_time_step = 1.5;
    // This count and the two below start at zero in the record. Left so, the generation at the end
    // would throw or give no cues.
    saved.positions_material_count = 1;
    saved.position_step_count = 1;
    saved.position_material_duplicate = 1;
    saved.position_angle_step_accel = 2.0;

    auto s = std::make_shared<sequence>(show.materials, show.positions, saved, show.pulse);
    ASSERT_EQ(s->positions().size(), 2U);
    EXPECT_EQ(s->positions()[0], show.positions[1]);
    EXPECT_EQ(s->sequence_material_items()[0], show.materials[1]);
    EXPECT_EQ(s->sequence_number(), 7);
    EXPECT_EQ(s->sequence_hint(), "finale");
    EXPECT_EQ(s->positions_step_function(), SEQUENCE_STEP_FUNCTION_Z);
    EXPECT_EQ(s->position_angle_step_accel(), 2.0);
    EXPECT_FALSE(s->positions_time_cycle_reset());
    EXPECT_EQ(s->firing_pulse(), show.pulse);
    EXPECT_EQ(times_of(s->visualise_cues()), (std::vector<double>{0.0, 1.5}));

    // A record without a hint restores as an empty text, the same as in a new sequence.
    saved.sequence_hint.reset();
    EXPECT_EQ(std::make_shared<sequence>(show.materials, show.positions, saved, show.pulse)->sequence_hint(), "");
}

TEST(SequenceRestore, UnknownPositionOrGuidFailsWithItsName)
{
    model_test_show show(1, 1);
    saved_sequence_record saved;
    // The trailing space is part of the name: the lookup ignores case but does not trim, and the
    // message repeats the name exactly as stored.
    saved.position_names = {"P0 "};
    try {
        sequence s(show.materials, show.positions, saved, show.pulse);
        FAIL() << "restored with an unknown position";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Position unknown: P0 ");
    }
    // A name the show knows, so the failure below can come only from the guid.
    saved.position_names = {"P0"};
    saved.material_guids = {"M0"};
    try {
        sequence s(show.materials, show.positions, saved, show.pulse);
        FAIL() << "restored with a guid differing in case";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Material guid unknown: M0");
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
