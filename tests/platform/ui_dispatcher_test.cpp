/*
 * Checks the manual dispatcher, whose queued work and timers move only when a test asks. Posted
 * callbacks wait in the queue until run_until_idle takes them by priority. Timers fire inside
 * advance, which steps the shared manual clock and runs the work a tick posts, so no real time
 * passes.
 */
#include "support/manual_ui_dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::manual_ui_dispatcher;
using testing::manual_wait_clock;
using priority = ui_dispatcher::priority;

TEST(manual_ui_dispatcher, runs_higher_priorities_first_and_each_in_posting_order)
{
    manual_wait_clock clock;
    manual_ui_dispatcher ui(clock);
    std::vector<std::string> ran;
    ui.post(priority::low, [&] { ran.push_back("low 1"); });
    ui.post(priority::normal, [&] { ran.push_back("normal 1"); });
    // Joining the temporary thread here keeps the posting order fixed while still posting from
    // another thread.
    std::jthread([&] { ui.post(priority::high, [&] { ran.push_back("high 1"); }); }).join();
    ui.post(priority::low, [&] { ran.push_back("low 2"); });
    ui.execute([&] {
        ran.push_back("normal 2");
        // Posted while the queue is being drained, this still overtakes "low 1" and "low 2", which
        // have waited longer.
        ui.post(priority::high, [&] { ran.push_back("high 2"); });
    });
    EXPECT_TRUE(ran.empty());
    // Five callbacks were queued up front and "normal 2" adds the sixth, which counts in the same
    // run.
    EXPECT_EQ(ui.run_until_idle(), 6U);
    EXPECT_EQ(ran, (std::vector<std::string>{"high 1", "normal 1", "normal 2", "high 2", "low 1", "low 2"}));
}

TEST(manual_ui_dispatcher, timers_tick_every_interval_of_manual_time)
{
    manual_wait_clock clock;
    manual_ui_dispatcher ui(clock);
    const auto start = clock.now();
    std::vector<std::chrono::milliseconds> poll_ticks;
    std::vector<std::chrono::milliseconds> posted;
    auto poll = ui.create_timer();
    auto once = ui.create_timer();
    poll->start(500ms, [&] {
        poll_ticks.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start));
        ui.post(priority::normal, [&] {
            posted.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start));
        });
    });
    int timeouts = 0;
    once->start(1000ms, [&] {
        ++timeouts;
        once->stop();
    });
    EXPECT_TRUE(poll->is_running());
    // The next poll tick would be due at 2000 ms, so 1600 ms gives three.
    ui.advance(1600ms);
    EXPECT_EQ(poll_ticks, (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 1500ms}));
    EXPECT_EQ(posted, poll_ticks);  // each tick's work runs before time moves on
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(once->is_running());
    poll->stop();
    ui.advance(1000ms);
    EXPECT_EQ(poll_ticks.size(), 3U);
    EXPECT_EQ(clock.now() - start, 2600ms);
}

}  // namespace
}  // namespace Skorvan
