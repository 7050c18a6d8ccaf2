#pragma once

#include "model/fire_timer_pause_point.h"
#include "model/fire_timer_state.h"

namespace Skorvan::DataModels {

// A clock that gives the show time while a show is fired: the computer clock or a clock that
// follows timecode. The firing page polls it; the clock stops by itself at its pending pause
// points. Every implementation guards its state with its own lock held for each whole
// operation, so any thread may call any operation.
class fire_timer {
public:
    virtual ~fire_timer() = default;

    // Removes every pending pause point; clock_changes + 1. A running clock keeps running.
    virtual void clear_pause_points() = 0;

    // Adds a pause point and keeps the pending list in compare_to order; clock_changes + 1.
    // A null point is ignored.
    virtual void add_pause_point(fire_timer_pause_point_ptr pause_point) = 0;

    // Removes the first pending pause point and runs the clock from it; clock_changes + 1.
    // Callers always have a pause point pending; without one the call changes nothing.
    virtual void start() = 0;

    // Stops the clock at the earlier of now and the first pending pause point and puts a
    // "Manually stopped" point (reason 4) at that time first in the list; clock_changes + 1.
    virtual void stop() = 0;

    // A new reading. A running clock that has reached the first pending pause point stops
    // exactly at its time (clock_changes + 1) and keeps the point pending, so the next start
    // resumes from it. Automatic starts (reasons 1, 3, 7) happen here when their moment has come.
    virtual fire_timer_state time_get() = 0;

protected:
    fire_timer() = default;
    fire_timer(const fire_timer&) = default;
    fire_timer& operator=(const fire_timer&) = default;
};

}  // namespace Skorvan::DataModels
