#pragma once

#include "model/fire_timer.h"

#include <cstdint>
#include <mutex>

namespace Skorvan {

// What the fire clocks keep alike: the pending pause points in their order, the count of changes
// of course, and a reading built from both. A deriving clock guards its own state with the same
// mutex, so one lock covers a whole reading.
class pause_point_clock : public DataModels::fire_timer {
public:
    pause_point_clock(const pause_point_clock&) = delete;
    pause_point_clock& operator=(const pause_point_clock&) = delete;

    void clear_pause_points() override;
    void add_pause_point(DataModels::fire_timer_pause_point_ptr pause_point) override;

protected:
    pause_point_clock() = default;

    // Puts a point in its place in the order; the caller holds mutex_ and counts the change.
    void insert_pause_point_locked(DataModels::fire_timer_pause_point_ptr pause_point);
    DataModels::fire_timer_state reading(double rate, double time) const;

    // Guards the two fields below and the deriving clock's fields.
    mutable std::mutex mutex_;
    DataModels::fire_timer_pause_point_list pause_points_;
    std::int32_t clock_changes_ = 0;
};

}  // namespace Skorvan
