/*
 * Checks that work handed to the dispatcher runs later, on the UI thread, in order of priority and
 * then of posting. Tests queue lambdas that record what ran, then call process_posted_events to
 * let the queue drain; nothing runs before that. The timer tests need real time to pass, so they
 * spin an event loop through run_until instead. Work that throws, a dispatcher destroyed with work
 * queued and a timer destroyed from its own tick are covered as well.
 */
#include "platform/qt/qt_ui_dispatcher.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using priority = ui_dispatcher::priority;

class qt_ui_dispatcher_test : public ::testing::Test {
protected:
    QApplication& app = testing::qt_test_application();
    qt_ui_dispatcher dispatcher;
};

TEST_F(qt_ui_dispatcher_test, higher_priorities_run_first_and_each_in_posting_order)
{
    std::vector<std::string> ran;
    dispatcher.post(priority::low, [&] { ran.push_back("low 1"); });
    dispatcher.post(priority::normal, [&] { ran.push_back("normal 1"); });
    dispatcher.post(priority::high, [&] { ran.push_back("high 1"); });
    dispatcher.post(priority::low, [&] { ran.push_back("low 2"); });
    // execute queues at normal priority, so this lands behind "normal 1" and ahead of both low
    // entries.
    dispatcher.execute([&] { ran.push_back("normal 2"); });
    dispatcher.post(priority::high, [&] { ran.push_back("high 2"); });
    EXPECT_TRUE(ran.empty()) << "posted work never runs inline";

    testing::process_posted_events();

    EXPECT_THAT(ran, ElementsAre("high 1", "high 2", "normal 1", "normal 2", "low 1", "low 2"));
}

TEST_F(qt_ui_dispatcher_test, work_posted_from_background_threads_runs_on_the_ui_thread)
{
    constexpr int threads = 4;
    constexpr int posts_each = 200;
    const auto ui_thread = std::this_thread::get_id();
    int ran = 0;  // touched only on the UI thread
    std::atomic<int> off_thread{0};
    {
        // The jthreads join when the vector goes out of scope, so all 4 * 200 = 800 posts are
        // queued before the events are processed below.
        std::vector<std::jthread> posters;
        for (int t = 0; t < threads; ++t) {
            posters.emplace_back([&] {
                for (int i = 0; i < posts_each; ++i) {
                    dispatcher.post(priority::normal, [&] {
                        if (std::this_thread::get_id() != ui_thread) {
                            ++off_thread;
                        }
                        ++ran;
                    });
                }
            });
        }
    }
    testing::process_posted_events();
    EXPECT_EQ(ran, threads * posts_each);
    EXPECT_EQ(off_thread.load(), 0);
}

TEST_F(qt_ui_dispatcher_test, throwing_work_does_not_stop_the_work_after_it)
{
    bool later_ran = false;
    // The dispatcher has to stop this exception itself, because Qt does not support exceptions
    // passing through its event loop.
    dispatcher.post(priority::normal, [] { throw std::runtime_error("posted work failed"); });
    dispatcher.post(priority::normal, [&] { later_ran = true; });
    testing::process_posted_events();
    EXPECT_TRUE(later_ran);
}

TEST(qt_ui_dispatcher, work_still_queued_when_the_dispatcher_ends_is_dropped)
{
    testing::qt_test_application();
    bool ran = false;
    {
        // Declared in an inner scope instead of taken from the fixture, so that it ends with the
        // work still queued, before any events are processed.
        qt_ui_dispatcher dispatcher;
        dispatcher.post(priority::high, [&] { ran = true; });
    }
    testing::process_posted_events();
    EXPECT_FALSE(ran);
}

// Runs the event loop until `done` is set or a generous deadline passes.
void run_until(const bool& done)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Reaching the deadline only ends the wait and reports nothing; callers notice through their
    // own checks.
    deadline.start(std::chrono::seconds(10));
    QTimer poll;
    // Polling happens on the thread that runs the loop, as do the ticks that set the flag, so a
    // plain bool is enough.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
        }
    });
    poll.start(std::chrono::milliseconds(1));
    loop.exec();
}

TEST_F(qt_ui_dispatcher_test, a_timer_repeats_until_a_tick_stops_it)
{
    auto timer = dispatcher.create_timer();
    EXPECT_FALSE(timer->is_running());
    int ticks = 0;
    bool done = false;
    timer->start(std::chrono::milliseconds(2), [&] {
        // Stops from inside the third tick, so the count must stay at 3 even if another timeout
        // was already pending.
        if (++ticks == 3) {
            timer->stop();
            done = true;
        }
    });
    EXPECT_TRUE(timer->is_running());
    run_until(done);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->is_running());

    testing::process_posted_events();
    EXPECT_EQ(ticks, 3) << "no tick after stop";
}

TEST_F(qt_ui_dispatcher_test, a_tick_may_destroy_its_own_timer)
{
    auto timer = dispatcher.create_timer();
    bool done = false;
    timer->start(std::chrono::milliseconds(1), [&] {
        // The tick still uses a capture after destroying its timer, so the callback must stay
        // alive until it returns, even though the timer is gone.
        timer.reset();
        done = true;
    });
    run_until(done);
    EXPECT_EQ(timer, nullptr);
}

}  // namespace
}  // namespace Skorvan
