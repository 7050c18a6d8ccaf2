#pragma once

// Time that threads can wait on. Every time-out and periodic wait of the device stack goes through
// one of these, so tests can run them on a manual clock (tests/support/manual_wait_clock.h): a
// wait there ends when the test advances time past its deadline, never by the machine's clock.
//
//     std::mutex mutex;                                // guards `done`
//     auto changed = clock.make_condition(mutex);      // create once, beside the mutex
//     ...
//     std::unique_lock lock(mutex);
//     changed->wait_until(lock, stop, clock.now() + 500ms, [&] { return done; });
//     ...
//     { std::lock_guard lock(mutex); done = true; }  changed->notify_all();
//
// A condition must not be destroyed while the mutex it was made with is held.

#include "model/time_source.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace Skorvan {

// A condition variable bound to one mutex whose timed waits follow its time source.
class timed_condition {
public:
    using time_point = monotonic_time_source::time_point;

    virtual ~timed_condition() = default;

    // With `lock` holding the condition's mutex: waits until `ready()` holds, `stop` is requested
    // or the source's time reaches `deadline` (time_point::max() for no deadline). Returns ready().
    virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::stop_token stop, time_point deadline,
                            const std::function<bool()>& ready) = 0;
    virtual void notify_all() = 0;

    bool wait(std::unique_lock<std::mutex>& lock, std::stop_token stop, const std::function<bool()>& ready)
    {
        return wait_until(lock, std::move(stop), time_point::max(), ready);
    }
};

class waitable_time_source : public monotonic_time_source {
public:
    virtual std::unique_ptr<timed_condition> make_condition(std::mutex& mutex) = 0;

    // Blocks until the source reaches `deadline` or stop is requested; false when stopped.
    bool sleep_until(std::stop_token stop, time_point deadline);

    // The process-wide source on std::chrono::steady_clock.
    static waitable_time_source& system();
};

}  // namespace Skorvan
