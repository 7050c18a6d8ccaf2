/*
 * Covers the ways to get at a result that another thread supplies: blocking on it, awaiting it in
 * a coroutine that resumes on a chosen executor, and posting a handler. Values and exceptions
 * enter through a source or a coroutine and leave through its completion. The hand-driven
 * dispatcher stands for the UI thread, so a test can look at the state between completing and
 * resuming.
 */
#include "platform/completion.h"
#include "platform/thread_pool.h"
#include "support/manual_ui_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace Skorvan {
namespace {

using testing::manual_ui_dispatcher;
using testing::manual_wait_clock;

// The completion is taken by value so that it lives in the coroutine's frame while suspended. The
// object behind `resumed_on` belongs to the caller and must outlive the resumption.
completion<int> doubled_on(executor& where, completion<int> input, std::thread::id* resumed_on)
{
    const int value = co_await input.resume_on(where);
    *resumed_on = std::this_thread::get_id();
    co_return value * 2;
}

completion<void> fails_after(executor& where, completion<int> input)
{
    co_await input.resume_on(where);
    throw std::runtime_error("unit gone");
}

TEST(completion, a_background_caller_blocks_until_the_value_is_set)
{
    completion_source<std::string> source;
    auto result = source.get_completion();
    EXPECT_FALSE(result.ready());
    std::jthread producer([source] { source.set_value("done"); });
    EXPECT_EQ(result.wait(), "done");
    source.set_value("ignored");  // only the first value counts
    EXPECT_EQ(result.wait(), "done");
}

TEST(completion, a_ui_coroutine_resumes_on_the_dispatcher_not_on_the_completing_thread)
{
    manual_wait_clock clock;
    manual_ui_dispatcher ui(clock);
    completion_source<int> source;
    std::thread::id resumed_on;
    auto result = doubled_on(ui, source.get_completion(), &resumed_on);

    // Joining the temporary thread ensures that the value is set before the next check, so a
    // result that is not ready can only be waiting for the dispatcher.
    std::jthread([source] { source.set_value(21); }).join();
    EXPECT_FALSE(result.ready());  // waits for the UI thread to run it
    EXPECT_EQ(ui.run_until_idle(), 1U);
    ASSERT_TRUE(result.ready());
    EXPECT_EQ(result.wait(), 42);
    EXPECT_EQ(resumed_on, std::this_thread::get_id());
}

TEST(completion, a_poller_continues_on_the_pool_without_blocking)
{
    completion_source<int> source;
    std::thread::id resumed_on;
    std::thread::id poller_id;
    // A placeholder that the poller overwrites. The join below makes that assignment visible here
    // before the result is used.
    completion<int> result = completion<int>::from_value(0);
    std::jthread poller([&] {
        poller_id = std::this_thread::get_id();
        result = doubled_on(thread_pool::shared(), source.get_completion(), &resumed_on);
        // returns at once: the coroutine is suspended, the poller goes on with its loop
    });
    // The value is set only after this join, so a poller that blocked on it would never end and
    // the test would hang.
    poller.join();
    source.set_value(5);
    // The coroutine stores its thread id before it returns, so the id can be read once this wait
    // is over.
    EXPECT_EQ(result.wait(), 10);
    EXPECT_NE(resumed_on, poller_id);
    EXPECT_NE(resumed_on, std::this_thread::get_id());
}

TEST(completion, an_escaping_exception_reaches_every_kind_of_waiter)
{
    manual_wait_clock clock;
    manual_ui_dispatcher ui(clock);
    auto failing = fails_after(ui, completion<int>::from_value(1));
    ui.run_until_idle();
    // Waiting does not use up the exception: the handler attached below meets the same one again.
    EXPECT_THROW(failing.wait(), std::runtime_error);

    std::string reported;
    failing.then(ui, [&](auto) {});  // the handler form rethrows inside the posted work
    try {
        ui.run_until_idle();
    } catch (const std::runtime_error& e) {
        reported = e.what();
    }
    EXPECT_EQ(reported, "unit gone");
}

TEST(completion, then_posts_the_handler_with_the_value)
{
    manual_wait_clock clock;
    manual_ui_dispatcher ui(clock);
    completion_source<int> source;
    int seen = 0;
    source.get_completion().then(ui, [&](int value) { seen = value; });
    source.set_value(7);
    // Setting the value only posts the handler. It runs when the dispatcher is next pumped.
    EXPECT_EQ(seen, 0);
    ui.run_until_idle();
    EXPECT_EQ(seen, 7);
}

}  // namespace
}  // namespace Skorvan
