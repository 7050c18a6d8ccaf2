#pragma once

// An executor for tests: work waits until the test runs it, so a test can hold a background step
// (a merge, a track being written) and look at what happens meanwhile.
//
//     manual_executor work;
//     auto page = start_something(work);   // queues its background step
//     EXPECT_EQ(work.pending(), 1u);
//     work.run_all();                      // runs it, and whatever it queued in turn

#include "platform/executor.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace Skorvan::testing {

class manual_executor final : public executor {
public:
    void execute(std::function<void()> work) override
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }

    // Runs the oldest piece of work on the calling thread; false when none waits.
    bool run_one()
    {
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return false;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
        return true;
    }

    // Runs work until none is left, including work queued meanwhile; returns how many ran.
    std::size_t run_all()
    {
        std::size_t ran = 0;
        while (run_one()) {
            ++ran;
        }
        return ran;
    }

    std::size_t pending() const
    {
        const std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;  // guards queue_; work may be queued from any thread
    std::deque<std::function<void()>> queue_;
};

}  // namespace Skorvan::testing
