#pragma once

// A waitable clock that moves only when the test says so. Timed waits on it (multiplexer reply
// time-outs, port reopen delays, periodic timers) end when `advance` carries time past their
// deadline; the test learns that a thread has started such a wait with `wait_for_timed_waits`,
// so it can advance exactly then, without sleeping.
//
//     manual_wait_clock clock;
//     unit_protocol_mux mux(log, clock);
//     auto result = mux.txAsync(...);           // worker sends, then waits 500 ms for a reply
//     clock.wait_for_timed_waits(1);             // the worker is now waiting
//     clock.advance(500ms);                      // ...and times out
//
// `advance` must not run while the thread calling it holds the mutex of a condition made here,
// nor race the destruction of such a condition.

#include "platform/waitable_time_source.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Skorvan::testing {

class manual_wait_clock final : public waitable_time_source {
public:
    time_point now() const override
    {
        const std::lock_guard lock(time_mutex_);
        return now_;
    }

    void advance(clock::duration by)
    {
        const std::lock_guard registry(registry_mutex_);
        {
            const std::lock_guard lock(time_mutex_);
            now_ += by;
        }
        // Taking each waiter's own mutex first means a waiter between checking the time and
        // blocking cannot miss the wake-up.
        for (auto* condition : conditions_) {
            { const std::lock_guard waiter(condition->mutex); }
            condition->cv.notify_all();
        }
    }

    // Blocks until `count` timed waits (with a deadline, not satisfied at once) have begun since
    // the clock was made.
    void wait_for_timed_waits(std::size_t count) const
    {
        std::unique_lock lock(waits_mutex_);
        waits_cv_.wait(lock, [&] { return timed_waits_ >= count; });
    }

    // The same, bounded in real time: false when fewer have begun after `limit`.
    bool wait_for_timed_waits(std::size_t count, std::chrono::milliseconds limit) const
    {
        std::unique_lock lock(waits_mutex_);
        return waits_cv_.wait_for(lock, limit, [&] { return timed_waits_ >= count; });
    }

    std::size_t timed_waits() const
    {
        const std::lock_guard lock(waits_mutex_);
        return timed_waits_;
    }

    std::unique_ptr<timed_condition> make_condition(std::mutex& mutex) override
    {
        return std::make_unique<manual_condition>(*this, mutex);
    }

private:
    struct manual_condition final : timed_condition {
        manual_condition(manual_wait_clock& owner, std::mutex& guarded) : clock(owner), mutex(guarded)
        {
            const std::lock_guard registry(clock.registry_mutex_);
            clock.conditions_.push_back(this);
        }
        ~manual_condition() override
        {
            const std::lock_guard registry(clock.registry_mutex_);
            std::erase(clock.conditions_, this);
        }

        bool wait_until(std::unique_lock<std::mutex>& lock, std::stop_token stop, time_point deadline,
                        const std::function<bool()>& ready) override
        {
            if (ready()) {
                return true;
            }
            if (deadline != time_point::max()) {
                clock.note_timed_wait();
            }
            cv.wait(lock, stop, [&] { return ready() || clock.now() >= deadline; });
            return ready();
        }
        void notify_all() override { cv.notify_all(); }

        manual_wait_clock& clock;
        std::mutex& mutex;
        std::condition_variable_any cv;
    };

    void note_timed_wait()
    {
        {
            const std::lock_guard lock(waits_mutex_);
            ++timed_waits_;
        }
        waits_cv_.notify_all();
    }

    mutable std::mutex time_mutex_;  // guards now_
    time_point now_{std::chrono::hours(1)};
    std::mutex registry_mutex_;  // guards conditions_; taken before any waiter's mutex
    std::vector<manual_condition*> conditions_;
    mutable std::mutex waits_mutex_;  // guards timed_waits_
    mutable std::condition_variable waits_cv_;
    std::size_t timed_waits_ = 0;
};

}  // namespace Skorvan::testing
