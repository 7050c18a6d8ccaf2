/*
 * Runs a periodic timer against a clock that moves only when told to, and records at which clock
 * time each tick came. Test and timer thread take turns: the test waits until the timer sleeps,
 * advances the clock, then waits for the tick to be recorded.
 */
#include "platform/periodic_timer.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;

TEST(periodic_timer, ticks_on_absolute_deadlines_and_skips_what_it_missed)
{
    debug_log log;
    testing::manual_wait_clock clock;
    const auto start = clock.now();
    std::mutex mutex;  // guards ticks
    std::condition_variable ticked;
    std::vector<std::chrono::milliseconds> ticks;
    const auto wait_for_ticks = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        // The limit is in real time, so a missing tick fails the test instead of hanging it.
        ticked.wait_for(lock, std::chrono::seconds(10), [&] { return ticks.size() >= count; });
        return ticks;
    };
    periodic_timer timer(log, clock, 100ms, [&] {
        {
            const std::lock_guard lock(mutex);
            ticks.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start));
        }
        ticked.notify_all();
    });

    for (std::size_t tick = 1; tick <= 2; ++tick) {
        // The clock may move only once the timer is waiting for its next deadline, otherwise the
        // recorded times would depend on thread scheduling.
        clock.wait_for_timed_waits(tick);
        clock.advance(100ms);
        wait_for_ticks(tick);
    }
    clock.wait_for_timed_waits(3);
    clock.advance(350ms);  // a stall: deadlines 300, 400 and 500 pass together
    wait_for_ticks(3);
    clock.wait_for_timed_waits(4);
    clock.advance(50ms);
    // The stall takes the clock from 200 to 550, where one tick stands for the deadlines 300, 400
    // and 500. The next comes at 600, still on the original grid, not at 650.
    EXPECT_EQ(wait_for_ticks(4), (std::vector<std::chrono::milliseconds>{100ms, 200ms, 550ms, 600ms}));
    // Of the three deadlines that passed together one was ticked, which leaves two counted as
    // late.
    EXPECT_EQ(timer.late_ticks(), 2U);
    timer.stop();
}

}  // namespace
}  // namespace Skorvan
