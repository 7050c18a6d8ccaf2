/*
 * Checks how a fire clock orders its pause points, counts its changes, stops, and starts by hand
 * or by date. Each test arranges pause points, moves the harness' time by hand and then judges the
 * state that time_get() returns, so no test sleeps. The fixture forwards to the harness and adds
 * helpers for building points, starting a run and listing the pending times. The tests become
 * available to a clock's test file through the registration at the end.
 */
#pragma once

// Cases every fire clock must pass in the same way, as a typed GoogleTest suite. A clock joins by
// a harness type and one line in its test file:
//
//   struct my_clock_harness {
//       my_clock_harness();                                   // the clock over manual time
//       Skorvan::DataModels::fire_timer& clock();
//       void advance(std::chrono::milliseconds by);           // moves monotonic and wall time
//       std::chrono::system_clock::time_point wall_now() const;
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(my_clock, fire_timer_contract_test, my_clock_harness);
//
// The harness' clock has no time source beyond the manual clocks, so a started clock runs at
// rate 1 from fire time 0. What clocks do differently on purpose (where a resumed clock reads,
// where a stop past a pause point leaves the reading) belongs in each clock's own tests.

#include "model/fire_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

// GoogleTest makes a new fixture object for each test, and the harness lives inside it by value,
// so no points, time or counts carry over between tests. The test bodies reach these members
// through this-> because their base class depends on the type parameter.
template <typename Harness>
class fire_timer_contract_test : public ::testing::Test {
protected:
    using pause_point = DataModels::fire_timer_pause_point;

    DataModels::fire_timer& clock() { return harness_.clock(); }
    void advance(std::chrono::milliseconds by) { harness_.advance(by); }
    std::chrono::system_clock::time_point wall_now() const { return harness_.wall_now(); }

    // Returns a shared pointer to a const point, so a test can keep it and later check that the
    // clock hands back the very same object.
    static DataModels::fire_timer_pause_point_ptr point(double time, DataModels::fire_timer_pause_reasons reason,
                                                        std::string hint = "p")
    {
        return std::make_shared<const pause_point>(std::move(hint), time, reason);
    }

    // Prepares a run as the firing page does: a manual start at 0, further points, then start.
    void start_from_zero_with(const std::vector<double>& script_pauses)
    {
        // Clearing comes first so that a point added earlier cannot take the place of the start at
        // 0.
        clock().clear_pause_points();
        // start() needs a pending point to act on, as the last test of this suite shows. It uses
        // up this one, so after start_from_zero_with({30.0, 60.0}) the pending times are 30 and
        // 60.
        clock().add_pause_point(point(0.0, DataModels::fire_timer_pause_reason_initial_manual_start, "start"));
        for (const double time : script_pauses) {
            clock().add_pause_point(point(time, DataModels::fire_timer_pause_reason_script_manual_resume));
        }
        clock().start();
    }

    // Keeps the order of the state, so comparing the result with a vector checks order and number
    // as well as the times.
    static std::vector<double> times_of(const DataModels::fire_timer_state& state)
    {
        std::vector<double> times;
        for (const auto& p : state.pause_points) {
            times.push_back(p->pause_time);
        }
        return times;
    }

private:
    Harness harness_;
};

TYPED_TEST_SUITE_P(fire_timer_contract_test);

// Points go in as 60, 10.0004, 10.0 and 30 and must come out as 10.0, 10.0004, 30 and 60. The two
// early ones both fall in millisecond 10000, where the reason decides.
TYPED_TEST_P(fire_timer_contract_test, pending_points_come_out_in_millisecond_then_reason_order)
{
    using namespace DataModels;
    auto& clock = this->clock();
    const auto late = this->point(60.0, fire_timer_pause_reason_script_manual_resume);
    const auto same_ms_higher_reason = this->point(10.0004, fire_timer_pause_reason_script_manual_resume);
    const auto same_ms_lower_reason = this->point(10.0, fire_timer_pause_reason_initial_manual_start);
    const auto middle = this->point(30.0, fire_timer_pause_reason_stopped_manual_resume);
    for (const auto& p : {late, same_ms_higher_reason, same_ms_lower_reason, middle}) {
        clock.add_pause_point(p);
    }

    const fire_timer_state state = clock.time_get();
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(state.pause_points.size(), 4U);
    EXPECT_EQ(state.pause_points[0], same_ms_lower_reason);
    EXPECT_EQ(state.pause_points[1], same_ms_higher_reason);
    EXPECT_EQ(state.pause_points[2], middle);
    EXPECT_EQ(state.pause_points[3], late);
}

TYPED_TEST_P(fire_timer_contract_test, every_change_of_course_counts_exactly_once)
{
    using namespace DataModels;
    auto& clock = this->clock();
    // Every call takes a new reading, and a reading is also where a pause point passed in the
    // meantime shows up.
    const auto changes = [&] { return clock.time_get().clock_changes; };
    // The count is compared with its value at the start of the test, so a clock need not begin at
    // zero.
    std::int32_t expected = changes();

    clock.clear_pause_points();
    EXPECT_EQ(changes(), ++expected) << "clear";
    clock.add_pause_point(this->point(0.0, fire_timer_pause_reason_initial_manual_start));
    EXPECT_EQ(changes(), ++expected) << "add";
    clock.add_pause_point(this->point(5.0, fire_timer_pause_reason_script_manual_resume));
    EXPECT_EQ(changes(), ++expected) << "add";
    clock.start();
    EXPECT_EQ(changes(), ++expected) << "start";
    // Six seconds carry the clock past the point at 5. The first reading afterwards shows one more
    // change, the second must not count the same arrival again.
    this->advance(std::chrono::seconds(6));
    EXPECT_EQ(changes(), ++expected) << "reaching a pause point";
    EXPECT_EQ(changes(), expected) << "standing at it";
    clock.stop();
    EXPECT_EQ(changes(), ++expected) << "stop";
    clock.add_pause_point(nullptr);
    EXPECT_EQ(changes(), expected) << "a null point is ignored";
}

TYPED_TEST_P(fire_timer_contract_test, a_running_clock_stops_exactly_at_the_next_pause_point)
{
    using namespace DataModels;
    this->start_from_zero_with({30.0, 60.0});
    auto& clock = this->clock();

    // One millisecond short of the point at 30, so the clock must still be running.
    this->advance(std::chrono::milliseconds(29'999));
    const fire_timer_state before = clock.time_get();
    EXPECT_DOUBLE_EQ(before.time, 29.999);
    EXPECT_EQ(before.rate, 1.0);
    EXPECT_EQ(this->times_of(before), (std::vector<double>{30.0, 60.0}));

    this->advance(std::chrono::milliseconds(4'001));  // well past 30 before anyone looks
    // 34 seconds have passed, yet the reading must be 30.0 and not 34.0. It is compared exactly,
    // since a standing clock has to show the point's own time without rounding error.
    const fire_timer_state reached = clock.time_get();
    EXPECT_EQ(reached.time, 30.0);
    EXPECT_EQ(reached.rate, 0.0);
    // Reaching a point does not remove it: 30 stays at the front of the list while the clock
    // stands there.
    EXPECT_EQ(this->times_of(reached), (std::vector<double>{30.0, 60.0}));
    EXPECT_EQ(reached.clock_changes, before.clock_changes + 1);

    this->advance(std::chrono::seconds(10));
    const fire_timer_state standing = clock.time_get();
    EXPECT_EQ(standing.time, 30.0);
    EXPECT_EQ(standing.rate, 0.0);
    EXPECT_EQ(standing.clock_changes, reached.clock_changes);
}

TYPED_TEST_P(fire_timer_contract_test, a_reading_is_a_copy_that_later_changes_leave_alone)
{
    using namespace DataModels;
    auto& clock = this->clock();
    const auto first = this->point(30.0, fire_timer_pause_reason_script_manual_resume);
    clock.add_pause_point(first);
    // Taken before the list is cleared and refilled, so this state must still hold one point when
    // the clock itself holds two others.
    const fire_timer_state kept = clock.time_get();

    clock.clear_pause_points();
    clock.add_pause_point(this->point(5.0, fire_timer_pause_reason_script_manual_resume));
    clock.add_pause_point(this->point(6.0, fire_timer_pause_reason_script_manual_resume));
    const fire_timer_state later = clock.time_get();

    ASSERT_EQ(kept.pause_points.size(), 1U);
    EXPECT_EQ(kept.pause_points[0], first) << "the same point object, not a copy of it";
    EXPECT_EQ(this->times_of(later), (std::vector<double>{5.0, 6.0}));
    EXPECT_GT(later.clock_changes, kept.clock_changes);
}

// A stop puts a point of its own in front of the pending ones: stopped at 12.5 with 20 still
// ahead, the list reads 12.5, 20.
TYPED_TEST_P(fire_timer_contract_test, a_stop_before_the_next_point_stands_at_the_stop_time)
{
    using namespace DataModels;
    this->start_from_zero_with({20.0});
    this->advance(std::chrono::milliseconds(12'500));
    this->clock().stop();

    const fire_timer_state stopped = this->clock().time_get();
    EXPECT_EQ(stopped.time, 12.5);
    EXPECT_EQ(stopped.rate, 0.0);
    ASSERT_EQ(stopped.pause_points.size(), 2U);
    EXPECT_EQ(stopped.pause_points[0]->hint, "Manually stopped");
    EXPECT_EQ(stopped.pause_points[0]->pause_time, 12.5);
    // The text has the seconds padded to four digits and three decimals, so 12.5 becomes 0012.500.
    EXPECT_EQ(stopped.pause_points[0]->pause_time_str, "0012.500");
    EXPECT_EQ(stopped.pause_points[0]->reason, fire_timer_pause_reason_stopped_manual_resume);
    EXPECT_EQ(stopped.pause_points[1]->pause_time, 20.0);
}

TYPED_TEST_P(fire_timer_contract_test, a_date_and_time_start_waits_for_the_wall_clock)
{
    using namespace DataModels;
    auto& clock = this->clock();
    clock.clear_pause_points();
    // This point carries a wall time instead of a reason. The test never calls start(); the wall
    // clock alone has to release it.
    clock.add_pause_point(std::make_shared<const fire_timer_pause_point>(
        "Auto starting", 0.0, this->wall_now() + std::chrono::seconds(5)));

    this->advance(std::chrono::milliseconds(4'999));
    const fire_timer_state waiting = clock.time_get();
    EXPECT_EQ(waiting.time, 0.0);
    EXPECT_EQ(waiting.rate, 0.0);
    EXPECT_EQ(waiting.pause_points.size(), 1U);

    // 4,999 ms and 1 ms make exactly the 5 seconds asked for, so the clock must start at the due
    // time and not just after it.
    this->advance(std::chrono::milliseconds(1));
    const fire_timer_state started = clock.time_get();
    EXPECT_EQ(started.rate, 1.0);
    // Unlike a point reached during a run, the start point is gone once it has released the clock.
    EXPECT_TRUE(started.pause_points.empty());
    EXPECT_EQ(started.clock_changes, waiting.clock_changes + 1);

    this->advance(std::chrono::seconds(2));
    // Fire time counts from the release: 7 seconds have passed in all, but the 5 spent waiting are
    // not part of the reading.
    EXPECT_DOUBLE_EQ(clock.time_get().time, 2.0);
}

// With no point to release, start() must not set the clock running: 3 seconds later both the time
// and the change count are as before.
TYPED_TEST_P(fire_timer_contract_test, a_start_with_nothing_pending_changes_nothing)
{
    auto& clock = this->clock();
    const auto before = clock.time_get();
    clock.start();
    this->advance(std::chrono::seconds(3));
    const auto after = clock.time_get();
    EXPECT_EQ(after.clock_changes, before.clock_changes);
    EXPECT_EQ(after.time, before.time);
}

// A new test has to be named here too; GoogleTest reports an error for a typed test that is
// defined but not registered.
REGISTER_TYPED_TEST_SUITE_P(fire_timer_contract_test,
                            pending_points_come_out_in_millisecond_then_reason_order,
                            every_change_of_course_counts_exactly_once,
                            a_running_clock_stops_exactly_at_the_next_pause_point,
                            a_reading_is_a_copy_that_later_changes_leave_alone,
                            a_stop_before_the_next_point_stands_at_the_stop_time,
                            a_date_and_time_start_waits_for_the_wall_clock,
                            a_start_with_nothing_pending_changes_nothing);

}  // namespace Skorvan::testing
