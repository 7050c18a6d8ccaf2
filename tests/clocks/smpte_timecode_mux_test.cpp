/*
 * Checks the SMPTE clock with time moved by hand and two fake timecode units, so that each reading
 * can be worked out beforehand. A test arms the clock with its loss settings, alignment time and
 * pause points, sets what a unit plays, starts the clock where the first pause point asks for it,
 * moves time and then reads time, rate, open pause points and change count. Units may be set
 * before or after the clock is armed, but a loss, a return or a better unit shows only at a later
 * reading, so the place of each reading matters. The shared timer contract is run against the same
 * clock as well.
 */
#include "clocks/smpte_timecode_mux.h"

#include "support/manual_fire_clock_harness.h"
#include "support/fake_timecode_source.h"
#include "support/fire_timer_contract_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace Skorvan {
namespace {

using namespace DataModels;
using std::chrono::milliseconds;

using smpte_clock_harness = testing::manual_timecode_clock_harness<smpte_timecode_mux>;

}  // namespace
}  // namespace Skorvan

namespace Skorvan::testing {
// The suite's name must be visible where it is instantiated, hence the separate namespace block.
// The harness alias sits in an unnamed namespace and is still found through its enclosing one.
INSTANTIATE_TYPED_TEST_SUITE_P(smpte, fire_timer_contract_test, ::Skorvan::smpte_clock_harness);
}  // namespace Skorvan::testing

namespace Skorvan {
namespace {

// Two units on the clock, no poller thread: the test moves time and reads the clock.
class smpte_clock : public ::testing::Test {
protected:
    smpte_clock_harness h;
    // The units take their time from the harness's monotonic source, so they have to be declared
    // after it. The serials tell the tests which unit a snapshot came from.
    testing::fake_timecode_source unit_a{0xA, h.monotonic};
    testing::fake_timecode_source unit_b{0xB, h.monotonic};

    void SetUp() override
    {
        h.mux.add_smpte_timecode_interface(unit_a);
        h.mux.add_smpte_timecode_interface(unit_b);
    }
    void TearDown() override
    {
        // Both units are destroyed before the harness, being declared after it, so the clock has
        // to let go of them here. A test that has already removed one does no harm, since removing
        // an unregistered unit is ignored.
        h.mux.remove_smpte_timecode_interface(unit_a);
        h.mux.remove_smpte_timecode_interface(unit_b);
    }

    // Brings the clock to a known state and can be called again in the middle of a test. The
    // reason given as first decides how the clock gets going: a manual start waits for start(), an
    // auto start for running timecode. Each entry of script_pauses adds a stop at that clock time,
    // which only another start() passes.
    void arm(bool auto_stop, bool auto_resume, double align_to, fire_timer_pause_reasons first, std::vector<double> script_pauses = {})
    {
        h.mux.configure(auto_stop, auto_resume, align_to);
        h.mux.clear_pause_points();
        h.mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("first", 0.0, first));
        for (const double t : script_pauses) {
            h.mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("script", t, fire_timer_pause_reason_script_manual_resume));
        }
    }

    fire_timer_state read() { return h.mux.time_get(); }
    void advance(int ms) { h.advance(milliseconds(ms)); }
};

TEST_F(smpte_clock, without_timecode_a_start_runs_freely_until_configured_again)
{
    arm(false, false, 3600.0, fire_timer_pause_reason_initial_manual_start);
    h.mux.start();
    // Each pass reads before it advances, so the readings are 0, 1 and 2 and the clock stands at 3
    // when the loop ends.
    for (int second = 0; second <= 2; ++second) {
        EXPECT_DOUBLE_EQ(read().time, second);
        advance(1'000);
    }
    // One second later the unit is at 5001, which would read 1401 after alignment; the expected 4
    // is 3 + 1 from the free run.
    unit_a.set({.time = 5000.0, .quality = 100.0});
    advance(1'000);
    EXPECT_DOUBLE_EQ(read().time, 4.0) << "real timecode does not take over from the free-running clock";
    ASSERT_NE(h.mux.timecode_snapshot_get(), nullptr);
    EXPECT_EQ(h.mux.timecode_snapshot_get()->tiu_serial, timecode_snapshot::synthetic_serial);

    arm(false, false, 3600.0, fire_timer_pause_reason_initial_manual_start);
    h.mux.start();
    EXPECT_DOUBLE_EQ(read().time, 1401.0) << "after configure it follows the unit: 5001 - 3600";
}

TEST_F(smpte_clock, a_wall_clock_step_does_not_move_followed_timecode)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 50.0});
    h.mux.start();
    h.wall.advance(-std::chrono::hours(1));  // daylight saving ends, or the user sets the clock
    // Only this second may count: 50 + 1 = 51. A reading reckoned from wall time would be off by
    // the 3,600 s step.
    h.monotonic.advance(milliseconds(1'000));
    EXPECT_DOUBLE_EQ(read().time, 51.0);
}

TEST_F(smpte_clock, timecode_before_the_alignment_point_gives_a_synthetic_start)
{
    unit_a.set({.time = 3000.0});
    arm(false, false, 3600.0, fire_timer_pause_reason_initial_manual_start);
    // The unit is 600 s short of the alignment point. The start does not wait for it or show -600,
    // but runs from 0 on its own.
    h.mux.start();
    EXPECT_EQ(read().time, 0.0);
    advance(500);
    EXPECT_DOUBLE_EQ(read().time, 0.5);
}

TEST_F(smpte_clock, an_auto_start_waits_for_running_timecode_at_the_alignment_point)
{
    arm(false, false, 3600.0, fire_timer_pause_reason_initial_auto_start);
    unit_a.set({.time = 3599.5});
    fire_timer_state r = read();
    EXPECT_EQ(r.time, 0.0);
    EXPECT_EQ(r.rate, 0.0);
    // The timecode is now 3599.999, just short of 3600. The next millisecond reaches it exactly,
    // which shows that the alignment point itself already counts and gives clock time 0. No
    // start() is called anywhere in this test.
    advance(499);
    EXPECT_EQ(read().rate, 0.0);
    advance(1);
    r = read();
    EXPECT_DOUBLE_EQ(r.time, 0.0);
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_TRUE(r.pause_points.empty());
    advance(1'250);
    EXPECT_DOUBLE_EQ(read().time, 1.25);
}

TEST_F(smpte_clock, an_auto_start_ignores_invalid_timecode)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_auto_start);
    unit_a.set({.time = 10.0, .time_valid = false});
    EXPECT_EQ(read().rate, 0.0) << "never valid, so not running";
    // The unit turns valid and is lost again with no reading in between, so the clock must judge
    // by what holds when it is read.
    unit_a.set({.time = 10.0});
    unit_a.set({.time = 10.0, .time_valid = false});
    EXPECT_EQ(read().rate, 0.0) << "running, but not valid now";
}

TEST_F(smpte_clock, a_loss_with_auto_resume_stops_at_the_carrier_change_and_resumes_on_return)
{
    arm(true, true, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 10.0, .time_update_ms = 4'000, .last_carrier_change_ms = 4'000});
    h.mux.start();
    advance(1'000);
    EXPECT_DOUBLE_EQ(read().time, 11.0);

    // The last update put 11.0 at 5,000 ms and the carrier changed at 5,400 ms, so the clock must
    // stop at 11.0 + 0.4 = 11.4, although the loss is first read later than that.
    unit_a.set({.time = 11.0, .time_valid = false, .time_update_ms = 5'000, .last_carrier_change_ms = 5'400});
    advance(1'000);
    fire_timer_state r = read();
    EXPECT_DOUBLE_EQ(r.time, 11.4);
    EXPECT_EQ(r.rate, 0.0);
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->hint, "SMPTE Clock signal lost");
    EXPECT_EQ(r.pause_points[0]->reason, fire_timer_pause_reason_loss_auto_resume);
    advance(3'000);
    EXPECT_DOUBLE_EQ(read().time, 11.4) << "stands while the timecode is away";

    // On its return the clock jumps to the timecode instead of going on from 11.4, and the loss
    // pause point goes away without a start().
    unit_a.set({.time = 20.0});
    r = read();
    EXPECT_DOUBLE_EQ(r.time, 20.0);
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_TRUE(r.pause_points.empty());
    advance(500);
    EXPECT_DOUBLE_EQ(read().time, 20.5);
}

TEST_F(smpte_clock, without_pause_on_loss_the_clock_follows_invalid_timecode)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 10.0});
    h.mux.start();
    // With auto_stop off, invalid timecode is still followed at its own rate: 10 + 2 s * 0.5 = 11.
    unit_a.set({.time = 10.0, .time_valid = false, .rate = 0.5});
    advance(2'000);
    const fire_timer_state r = read();
    EXPECT_DOUBLE_EQ(r.time, 11.0);
    EXPECT_EQ(r.rate, 0.5);
}

TEST_F(smpte_clock, a_manual_resume_after_a_loss_suspends_loss_detection_until_valid_timecode)
{
    arm(true, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 10.0});
    h.mux.start();
    unit_a.set({.time = 10.0, .time_valid = false});
    advance(1'000);
    fire_timer_state r = read();
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->reason, fire_timer_pause_reason_loss_manual_resume);
    advance(5'000);
    EXPECT_EQ(read().rate, 0.0) << "reason 6 waits for the operator";

    // The lost unit has kept counting through all the waiting, so the reading after this start is
    // 10 + 1 + 5 + 1 = 17, not a continuation from the stop.
    h.mux.start();
    advance(1'000);
    r = read();
    EXPECT_EQ(r.rate, 1.0) << "the continuing loss is overridden";
    EXPECT_DOUBLE_EQ(r.time, 17.0);

    unit_a.set({.time = 30.0});
    // This reading lets the clock see valid timecode, which puts loss detection back in force
    // before the next loss is set.
    EXPECT_EQ(read().rate, 1.0);
    unit_a.set({.time = 31.0, .time_valid = false});
    r = read();
    EXPECT_EQ(r.rate, 0.0) << "valid timecode was seen once, so a new loss stops again";
    EXPECT_DOUBLE_EQ(r.time, 31.0);
}

TEST_F(smpte_clock, a_script_pause_stops_exactly_and_a_start_continues_at_the_timecode)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start, {30.0});
    unit_a.set({.time = 0.0});
    h.mux.start();
    // The reading comes 1 s past the pause point, yet must give exactly 30, so the time is
    // compared without tolerance.
    advance(31'000);
    fire_timer_state r = read();
    EXPECT_EQ(r.time, 30.0);
    EXPECT_EQ(r.rate, 0.0);
    advance(14'000);
    EXPECT_EQ(read().time, 30.0);
    // The timecode went on to 31 + 14 = 45 during the pause, and the start joins it there rather
    // than at 30.
    h.mux.start();
    r = read();
    EXPECT_DOUBLE_EQ(r.time, 45.0);
    EXPECT_EQ(r.rate, 1.0);
}

TEST_F(smpte_clock, a_pause_point_wins_over_a_loss_seen_in_the_same_poll)
{
    arm(true, true, 0.0, fire_timer_pause_reason_initial_manual_start, {12.0});
    unit_a.set({.time = 10.0, .time_update_ms = 1'000, .last_carrier_change_ms = 1'000});
    h.mux.start();
    // The carrier change lies 2.5 s after the update, so the loss falls at 12.5, behind the pause
    // point at 12. The 4 s advance puts both into one reading; the earlier one stops the clock and
    // no loss point is added.
    unit_a.set({.time = 10.0, .time_valid = false, .time_update_ms = 1'000, .last_carrier_change_ms = 3'500});
    advance(4'000);
    const fire_timer_state r = read();
    EXPECT_EQ(r.time, 12.0);
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->hint, "script");
}

TEST_F(smpte_clock, timecode_going_back_before_the_alignment_point_counts_as_a_loss)
{
    arm(true, false, 100.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 105.0});
    h.mux.start();
    advance(1'000);
    EXPECT_DOUBLE_EQ(read().time, 6.0);
    // Aligned to 100, the new timecode would read about -50. The clock stands at 7 instead, which
    // is the 6 read before plus the second that passed.
    unit_a.set({.time = 50.0});
    advance(1'000);
    const fire_timer_state r = read();
    EXPECT_EQ(r.rate, 0.0);
    EXPECT_DOUBLE_EQ(r.time, 7.0) << "stands at the last reading of the old timecode";
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->reason, fire_timer_pause_reason_loss_manual_resume);
}

TEST_F(smpte_clock, removing_the_followed_unit_is_a_loss_at_the_next_reading)
{
    arm(true, true, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 10.0});
    h.mux.start();
    advance(1'000);
    // No carrier change marks this loss; the missing registration is enough. unit_b was never set,
    // so it offers nothing to change over to.
    h.mux.remove_smpte_timecode_interface(unit_a);
    const fire_timer_state r = read();
    EXPECT_EQ(r.rate, 0.0);
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->hint, "SMPTE Clock signal lost");
}

TEST_F(smpte_clock, a_stop_past_the_pause_point_keeps_the_reading_of_the_stop)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start, {20.0});
    h.mux.start();
    advance(25'000);
    // No reading came between 20 and 25, so the stop is the first to look at the clock. It keeps
    // 25 and puts its own point, with pause time 20, ahead of the script point.
    h.mux.stop();
    const fire_timer_state r = read();
    EXPECT_DOUBLE_EQ(r.time, 25.0);
    ASSERT_EQ(r.pause_points.size(), 2U);
    EXPECT_EQ(r.pause_points[0]->hint, "Manually stopped");
    EXPECT_EQ(r.pause_points[0]->pause_time, 20.0);
}

TEST_F(smpte_clock, configure_forgets_the_followed_timecode_and_counts_as_a_change)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 10.0});
    h.mux.start();
    // Taken after the start, so that the difference below counts configure() alone.
    const std::int32_t before = read().clock_changes;
    h.mux.configure(false, false, 0.0);
    const fire_timer_state r = read();
    EXPECT_EQ(r.time, 0.0);
    EXPECT_EQ(r.rate, 0.0);
    EXPECT_EQ(r.clock_changes, before + 1);
}

// One row of the takeover table: unit_a is the followed unit, unit_b the challenger.
struct takeover_case {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // bytes. As a friend it is no member, so the struct can still be filled with braces.
    friend void PrintTo(const takeover_case& c, std::ostream* os) { *os << c.name; }
    double a_quality;
    bool a_valid;
    double b_quality;
    bool b_valid;
    bool b_takes_over;
};

class smpte_takeover : public smpte_clock, public ::testing::WithParamInterface<takeover_case> {};

TEST_P(smpte_takeover, another_unit_takes_over_only_when_strictly_better)
{
    const takeover_case& c = GetParam();
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 100.0, .quality = 90.0});
    h.mux.start();
    unit_a.set({.time = 100.0, .quality = c.a_quality, .time_valid = c.a_valid});
    EXPECT_DOUBLE_EQ(read().time, 100.0) << "the clock compares with what it last followed";
    // Setting unit_b valid first gets it running, because a unit that was never valid does not
    // count as running. The second call then gives it the validity of the row.
    unit_b.set({.time = 200.0, .quality = c.b_quality, .time_valid = true});
    unit_b.set({.time = 200.0, .quality = c.b_quality, .time_valid = c.b_valid});
    // No time passes in this test, so 100 or 200 tells directly which unit is followed.
    EXPECT_DOUBLE_EQ(read().time, c.b_takes_over ? 200.0 : 100.0);
}

// Validity is compared before quality: a valid 10 beats a lost 90, while an invalid 99 does not
// beat a valid 90. Between units of equal validity only a higher quality wins. The names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    table, smpte_takeover,
    ::testing::Values(takeover_case{"equal_quality_stays", 90.0, true, 90.0, true, false},
                      takeover_case{"higher_quality_takes_over", 90.0, true, 95.0, true, true},
                      takeover_case{"invalid_never_beats_valid", 90.0, true, 99.0, false, false},
                      takeover_case{"valid_beats_a_lost_unit", 90.0, false, 10.0, true, true},
                      takeover_case{"both_lost_higher_quality", 90.0, false, 95.0, false, true},
                      takeover_case{"both_lost_lower_quality", 90.0, false, 80.0, false, false}),
    [](const ::testing::TestParamInfo<takeover_case>& info) { return std::string(info.param.name); });

TEST_F(smpte_clock, at_the_start_the_unit_of_higher_quality_is_taken)
{
    arm(false, false, 0.0, fire_timer_pause_reason_initial_manual_start);
    unit_a.set({.time = 100.0, .quality = 80.0});
    unit_b.set({.time = 200.0, .quality = 85.0});
    // Nothing is followed yet, so the unit registered first has no advantage: 85 beats 80.
    h.mux.start();
    EXPECT_DOUBLE_EQ(read().time, 200.0);
    ASSERT_NE(h.mux.timecode_snapshot_get(), nullptr);
    EXPECT_EQ(h.mux.timecode_snapshot_get()->tiu_serial, 0xBU);
    EXPECT_NE(dynamic_cast<smpte_timecode_snapshot*>(h.mux.timecode_snapshot_get().get()), nullptr);
}

TEST_F(smpte_clock, registrations_count_as_changes_and_unknown_removals_are_ignored)
{
    // The two registrations from SetUp are already in this count. The add and the first removal
    // each raise it by one, the second removal by nothing.
    const std::int32_t before = read().clock_changes;
    testing::fake_timecode_source unit_c{0xC, h.monotonic};
    h.mux.add_smpte_timecode_interface(unit_c);
    h.mux.remove_smpte_timecode_interface(unit_c);
    h.mux.remove_smpte_timecode_interface(unit_c);
    EXPECT_EQ(read().clock_changes, before + 2);
}

}  // namespace
}  // namespace Skorvan
