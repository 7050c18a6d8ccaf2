/*
 * Keeps the pause points sorted and counts changes under one mutex. Clearing counts as a change
 * even when the list was already empty, while a null point is ignored and not counted.
 */
#include "clocks/pause_point_clock.h"

#include <utility>

namespace Skorvan {

void pause_point_clock::clear_pause_points()
{
    const std::lock_guard lock(mutex_);
    pause_points_.clear();
    ++clock_changes_;
}

void pause_point_clock::add_pause_point(DataModels::fire_timer_pause_point_ptr pause_point)
{
    if (!pause_point) {
        return;
    }
    const std::lock_guard lock(mutex_);
    insert_pause_point_locked(std::move(pause_point));
    ++clock_changes_;
}

void pause_point_clock::insert_pause_point_locked(DataModels::fire_timer_pause_point_ptr pause_point)
{
    pause_points_.push_back(std::move(pause_point));
    DataModels::sort_pause_points(pause_points_);
}

DataModels::fire_timer_state pause_point_clock::reading(double rate, double time) const
{
    // Takes no lock itself, so the caller must hold mutex_ for the points and the count to match.
    return DataModels::fire_timer_state{rate, time, pause_points_, clock_changes_};
}

}  // namespace Skorvan
