/*
 * Keeps each clock's time as an atomic tick count that now() turns back into a time point. The
 * monotonic and wall clocks are independent, so a test that needs them in step must advance both.
 */
#pragma once

#include "model/time_source.h"

#include <atomic>
#include <chrono>

namespace Skorvan::testing {

// Time that moves only when a test says so. Safe to read from any thread.
class manual_monotonic_time_source final : public monotonic_time_source {
public:
    time_point now() const override { return time_point(clock::duration(ticks_.load())); }
    void advance(clock::duration by) { ticks_ += by.count(); }
    void set(time_point to) { ticks_ = to.time_since_epoch().count(); }

private:
    // Starts one hour after the clock's epoch, so times up to an hour earlier are still not
    // negative.
    std::atomic<clock::rep> ticks_{std::chrono::duration_cast<clock::duration>(std::chrono::hours(1)).count()};
};

class manual_wall_time_source final : public wall_time_source {
public:
    time_point now() const override { return time_point(clock::duration(ticks_.load())); }
    void advance(clock::duration by) { ticks_ += by.count(); }
    void set(time_point to) { ticks_ = to.time_since_epoch().count(); }

private:
    std::atomic<clock::rep> ticks_{0};
};

}  // namespace Skorvan::testing
