#pragma once

// A manual UI dispatcher that the test thread can pump until something holds, waking as soon as a
// background thread (a serial reader, a multiplexer worker) posts, instead of sleeping:
//
//     manual_wait_clock clock;
//     pumped_ui_dispatcher ui(clock);
//     auto done = unit->status_update();              // resumes through `ui`
//     ASSERT_TRUE(ui.run_until([&] { return done.ready(); }));
//
// The limit is real time and only bounds a test that would otherwise hang; time-outs of the code
// under test run on `clock`.

#include "support/manual_ui_dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Skorvan::testing {

class pumped_ui_dispatcher final : public ui_dispatcher {
public:
    explicit pumped_ui_dispatcher(manual_wait_clock& clock) : inner_(clock) {}

    // A background thread can still be inside post() after the test ran the work it posted and
    // moved on to tear down: wait for it to leave before the lock and the condition go.
    ~pumped_ui_dispatcher() override
    {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [&] { return posting_ == 0; });
    }

    void post(priority level, std::function<void()> work) override
    {
        {
            const std::lock_guard lock(mutex_);
            ++posting_;
        }
        inner_.post(level, std::move(work));
        const std::lock_guard lock(mutex_);
        ++posts_;
        --posting_;
        posted_.notify_all();
    }

    std::unique_ptr<ui_timer> create_timer() override { return inner_.create_timer(); }

    std::size_t run_until_idle() { return inner_.run_until_idle(); }
    void advance(std::chrono::steady_clock::duration by) { inner_.advance(by); }
    std::size_t pending() const { return inner_.pending(); }
    std::size_t running_timers() const { return inner_.running_timers(); }

    // Runs posted work until `done` holds; false if it still does not after `limit`.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            const auto seen = posts_so_far();
            inner_.run_until_idle();
            if (done()) {
                return true;
            }
            if (!wait_for_post_after(seen, deadline)) {
                inner_.run_until_idle();
                return done();
            }
        }
    }

    // Like run_until, but a piece of work at a time, stopping the moment `done` holds and leaving
    // the rest queued: for a test that acts between two steps of a sequence the background drives,
    // where a fast reply could otherwise carry the sequence past that point within one drain.
    bool step_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto seen = posts_so_far();
            if (!inner_.run_one() && !wait_for_post_after(seen, deadline)) {
                return done();
            }
        }
        return true;
    }

    // Waits until some work is posted, without running it.
    bool wait_for_pending(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, limit, [&] { return inner_.pending() > 0; });
    }

private:
    std::uint64_t posts_so_far()
    {
        const std::lock_guard lock(mutex_);
        return posts_;
    }

    // False if nothing more than the `seen` posts came by `deadline`.
    bool wait_for_post_after(std::uint64_t seen, std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(mutex_);
        return posted_.wait_until(lock, deadline, [&] { return posts_ != seen; });
    }

    manual_ui_dispatcher inner_;
    std::mutex mutex_;  // guards posts_ and posting_
    std::condition_variable posted_;
    std::uint64_t posts_ = 0;
    std::size_t posting_ = 0;  // posts begun and not yet counted
};

}  // namespace Skorvan::testing
