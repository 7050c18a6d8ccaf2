/*
 * Implements waiting on the steady clock with a standard condition variable, and builds
 * sleep_until on make_condition alone, so a sleep follows whichever source it is called on.
 */
#include "platform/waitable_time_source.h"

#include <condition_variable>

namespace Skorvan {

namespace {

class steady_condition final : public timed_condition {
public:
    bool wait_until(std::unique_lock<std::mutex>& lock, std::stop_token stop, time_point deadline,
                    const std::function<bool()>& ready) override
    {
        // No deadline means a plain wait, so time_point::max() never enters the timed wait's
        // arithmetic.
        if (deadline == time_point::max()) {
            return cv_.wait(lock, stop, ready);
        }
        return cv_.wait_until(lock, stop, deadline, ready);
    }

    void notify_all() override { cv_.notify_all(); }

private:
    std::condition_variable_any cv_;
};

class steady_waitable_time_source final : public waitable_time_source {
public:
    time_point now() const override { return clock::now(); }
    std::unique_ptr<timed_condition> make_condition(std::mutex&) override { return std::make_unique<steady_condition>(); }
};

}  // namespace

bool waitable_time_source::sleep_until(std::stop_token stop, time_point deadline)
{
    std::mutex mutex;  // guards nothing: the wait only needs one
    const auto condition = make_condition(mutex);
    {
        // The inner scope releases the mutex before the condition is destroyed. The predicate
        // stays false, so spurious wake-ups do not end the sleep.
        std::unique_lock lock(mutex);
        condition->wait_until(lock, stop, deadline, [] { return false; });
    }
    return !stop.stop_requested();
}

waitable_time_source& waitable_time_source::system()
{
    static steady_waitable_time_source source;
    return source;
}

}  // namespace Skorvan
