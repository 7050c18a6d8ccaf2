/*
 * Runs the computer fire timer on clocks that the test moves by hand, so every expected time is
 * exact and nothing sleeps. The timer first goes through the contract suite by way of the harness.
 * A table of scenarios then drives it through starts, stops and pause points, with one
 * parameterised test replaying the steps of each row in order. Separate tests cover the untouched
 * timer, a start at a wall-clock time and the text of a manual stop.
 */
#include "firing/computer_fire_timer.h"

#include "support/manual_fire_clock_harness.h"
#include "support/fire_timer_contract_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using std::chrono::milliseconds;

// The log and both clocks come from the base, which is built before the timer and destroyed after
// it, so the references handed to the timer stay valid.
struct computer_clock_harness : testing::manual_fire_clock_harness {
    computer_fire_timer timer{log, monotonic, wall};

    fire_timer& clock() { return timer; }
};

}  // namespace
}  // namespace Skorvan

namespace Skorvan::testing {
INSTANTIATE_TYPED_TEST_SUITE_P(computer, fire_timer_contract_test, ::Skorvan::computer_clock_harness);
}  // namespace Skorvan::testing

namespace Skorvan {
namespace {

// NaN can mark the absence of a pause point because no real pause time equals it, not even 0.0. It
// does not equal itself either, so it has to be tested with isnan.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

enum class act { advance_ms, start, stop, read };

// One step of a scenario; `read` checks the reading against the expectations.
struct step {
    act what;
    double ms = 0.0;
    double time = 0.0;
    double rate = 0.0;
    double head_time = none;  // NaN: no pause point pending
    // An empty hint means that the hint is not checked, not that it must be empty.
    std::string head_hint = {};
};

// One row of the table. Every scenario begins waiting at start_point for a manual start, and
// script_pauses adds the later stops.
struct scenario {
    const char* name;
    std::vector<double> script_pauses;  // reason 5; a manual start at `start_point` comes first
    double start_point = 0.0;
    std::vector<step> steps;
};

// Makes GoogleTest print the row's name in its messages.
void PrintTo(const scenario& s, std::ostream* os) { *os << s.name; }

step advance(double ms) { return {act::advance_ms, ms}; }
step start() { return {act::start}; }
step stop() { return {act::stop}; }
step read(double time, double rate, double head_time = none, std::string hint = {})
{
    return {act::read, 0.0, time, rate, head_time, std::move(hint)};
}

class computer_clock_scenarios : public ::testing::TestWithParam<scenario> {};

// Replays one scenario on a fresh timer. Time moves only in advance steps, so a timer that is not
// read between two steps has had no chance to notice a point it passed.
TEST_P(computer_clock_scenarios, follow_the_stopwatch_and_the_pause_points)
{
    computer_clock_harness h;
    const scenario& s = GetParam();
    h.timer.add_pause_point(std::make_shared<const fire_timer_pause_point>("go", s.start_point, fire_timer_pause_reason_initial_manual_start));
    for (const double t : s.script_pauses) {
        h.timer.add_pause_point(std::make_shared<const fire_timer_pause_point>("script", t, fire_timer_pause_reason_script_manual_resume));
    }
    int index = 0;
    for (const step& st : s.steps) {
        // Steps are counted from 0, and a failure message names the step it happened in.
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (st.what) {
        // The cast drops fractions of a millisecond, so steps must be given in whole ones.
        case act::advance_ms: h.advance(milliseconds(static_cast<long>(st.ms))); break;
        case act::start: h.timer.start(); break;
        case act::stop: h.timer.stop(); break;
        case act::read: {
            const fire_timer_state r = h.timer.time_get();
            EXPECT_DOUBLE_EQ(r.time, st.time);
            EXPECT_EQ(r.rate, st.rate);
            if (std::isnan(st.head_time)) {
                EXPECT_TRUE(r.pause_points.empty());
            } else {
                // ASSERT rather than EXPECT, because front() on an empty list is undefined.
                ASSERT_FALSE(r.pause_points.empty());
                EXPECT_DOUBLE_EQ(r.pause_points.front()->pause_time, st.head_time);
                if (!st.head_hint.empty()) {
                    EXPECT_EQ(r.pause_points.front()->hint, st.head_hint);
                }
            }
            break;
        }
        }
    }
}

// In the first row 12.345 s still runs; one millisecond more would be 12.346, past the point, so
// the reading stands at 12.3456 with rate 0. In the second, a start after 50 s on the clock
// resumes at 30, and 1.5 s later reads 31.5. Stopping at 25 s past an unread point at 20 goes back
// to 20 and puts a manual stop before the script's point, so the first start only uncovers the
// script's point and the timer still stands.
INSTANTIATE_TEST_SUITE_P(
    table, computer_clock_scenarios,
    ::testing::Values(
        scenario{"reaching_a_point_stands_exactly_on_it", {12.3456}, 0.0,
                 {start(), advance(12'345), read(12.345, 1.0, 12.3456), advance(1), read(12.3456, 0.0, 12.3456),
                  advance(5'000), read(12.3456, 0.0, 12.3456), start(), read(12.3456, 1.0), advance(1'000), read(13.3456, 1.0)}},
        scenario{"a_resume_continues_at_the_point_not_at_the_wall_time", {30.0, 60.0}, 0.0,
                 {start(), advance(40'000), read(30.0, 0.0, 30.0), advance(10'000), start(), read(30.0, 1.0, 60.0),
                  advance(1'500), read(31.5, 1.0, 60.0)}},
        scenario{"a_stop_before_the_point_resumes_from_the_stop", {20.0}, 0.0,
                 {start(), advance(12'500), stop(), read(12.5, 0.0, 12.5, "Manually stopped"), advance(3'000),
                  read(12.5, 0.0, 12.5), start(), read(12.5, 1.0, 20.0), advance(2'000), read(14.5, 1.0, 20.0)}},
        scenario{"a_stop_past_an_unnoticed_point_goes_back_to_it", {20.0}, 0.0,
                 {start(), advance(25'000), stop(), read(20.0, 0.0, 20.0, "Manually stopped"), start(),
                  read(20.0, 0.0, 20.0, "script")}},
        scenario{"a_stop_at_a_reached_point_needs_two_starts", {20.0}, 0.0,
                 {start(), advance(21'000), read(20.0, 0.0, 20.0, "script"), stop(), read(20.0, 0.0, 20.0, "Manually stopped"),
                  start(), read(20.0, 0.0, 20.0, "script"), start(), advance(1'000), read(21.0, 1.0)}},
        scenario{"a_run_from_a_later_start_point", {}, 100.0,
                 {read(0.0, 1.0, 100.0), start(), advance(250), read(100.25, 1.0)}},
        scenario{"a_stop_without_points_keeps_a_resume_point", {}, 0.0,
                 {start(), advance(7'000), read(7.0, 1.0), stop(), read(7.0, 0.0, 7.0), advance(1'000), start(),
                  advance(1'000), read(8.0, 1.0)}}),
    [](const ::testing::TestParamInfo<scenario>& info) { return std::string(info.param.name); });

TEST(computer_clock, a_new_clock_reads_zero_at_rate_one)
{
    computer_clock_harness h;
    // Time passes, yet with no pause point and no start the reading stays at 0, although the rate
    // is already 1.
    h.advance(milliseconds(5'000));
    const fire_timer_state r = h.timer.time_get();
    EXPECT_EQ(r.time, 0.0);
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_EQ(r.clock_changes, 0);
}

TEST(computer_clock, a_timed_start_runs_from_its_point_and_ignores_wall_clock_steps)
{
    computer_clock_harness h;
    // The third argument is a wall-clock time here, not a reason: the show is due to start one
    // minute from now at 100 s.
    h.timer.add_pause_point(std::make_shared<const fire_timer_pause_point>("Auto starting", 100.0, h.wall.now() + std::chrono::minutes(1)));
    h.advance(std::chrono::minutes(1));
    EXPECT_EQ(h.timer.time_get().rate, 1.0);

    // A daylight-saving or manual clock step of the wall clock must not move a running show.
    h.wall.advance(-std::chrono::hours(1));
    // Only this clock moves forward, by 2 s, so 100 becomes 102 while the wall clock is an hour
    // behind.
    h.monotonic.advance(milliseconds(2'000));
    const fire_timer_state r = h.timer.time_get();
    EXPECT_DOUBLE_EQ(r.time, 102.0);
    EXPECT_EQ(r.rate, 1.0);
}

TEST(computer_clock, the_manually_stopped_point_carries_its_time_text)
{
    computer_clock_harness h;
    h.timer.add_pause_point(std::make_shared<const fire_timer_pause_point>("", 0.0, fire_timer_pause_reason_initial_manual_start));
    h.timer.start();
    // 1,234,567 ms is 1234.567 s, long enough to show that the text has three decimals and no
    // thousands separator.
    h.advance(milliseconds(1'234'567));
    h.timer.stop();
    const fire_timer_state r = h.timer.time_get();
    // The start used up the initial point, so the one left is that of the stop.
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->pause_time_str, "1234.567");
    EXPECT_EQ(r.pause_points[0]->reason, fire_timer_pause_reason_stopped_manual_resume);
}

}  // namespace
}  // namespace Skorvan
