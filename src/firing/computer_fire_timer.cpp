/*
 * Computes the fire time as a base time plus the stopwatch milliseconds since that base was set.
 * Nothing here acts at the moment a pause point falls due: it takes effect when time_get or stop
 * next looks at the clock. start removes the front pause point and resumes from its time, while
 * stop puts a new point at the front. The public methods take mutex_, and the private helpers rely
 * on it being held.
 */
#include "firing/computer_fire_timer.h"

#include "model/show_time_text.h"

#include <memory>
#include <string>

namespace Skorvan {

using DataModels::fire_timer_pause_point;
using DataModels::fire_timer_state;

computer_fire_timer::computer_fire_timer(const debug_log& dbg_log, const monotonic_time_source& monotonic,
                                         const wall_time_source& wall)
    : dbg_log_(dbg_log), wall_(wall), stopwatch_(monotonic)
{
}

void computer_fire_timer::start()
{
    bool started = false;
    double started_at = 0.0;
    {
        const std::lock_guard lock(mutex_);
        started = private_start();
        started_at = fire_time_start_;
    }
    if (started) {
        dbg_log_.log("computer_fire_timer: start at: " + DataModels::show_time_text(started_at));
    } else {
        dbg_log_.log("computer_fire_timer: start ignored, no pause point pending");
    }
}

void computer_fire_timer::stop()
{
    const std::lock_guard lock(mutex_);
    stopwatch_.stop();
    const double now = fire_time_get();
    double stop_at = now;
    if (!pause_points_.empty() && now > pause_points_.front()->pause_time) {
        stop_at = pause_points_.front()->pause_time;  // passed a point no reading noticed yet
    }
    // Goes to the front so that the next start resumes here; points still pending keep their order
    // behind it.
    pause_points_.insert(pause_points_.begin(),
                         std::make_shared<const fire_timer_pause_point>(
                             "Manually stopped", stop_at, DataModels::fire_timer_pause_reason_stopped_manual_resume));
    ++clock_changes_;
    stand_at(stop_at);
    dbg_log_.log("computer_fire_timer: STOP called at: " + DataModels::show_time_text(fire_time_get()));
}

fire_timer_state computer_fire_timer::time_get()
{
    const std::lock_guard lock(mutex_);
    const double now = fire_time_get();
    if (pause_points_.empty()) {
        return reading(1.0, now);  // runs freely; a clock never started stands at 0 this way
    }
    const fire_timer_pause_point& head = *pause_points_.front();
    if (head.reason == DataModels::fire_timer_pause_reason_initial_date_time_start) {
        if (head.date_time_start > wall_.now()) {
            return reading(0.0, 0.0);
        }
        // Erases the front point, so head must not be used after this call.
        private_start();
        return reading(1.0, fire_time_get());
    }
    if (head.pause_time > now) {
        return reading(1.0, now);
    }
    // Already standing, so repeated readings count no further clock change.
    if (!stopwatch_.is_running()) {
        return reading(0.0, now);
    }
    stopwatch_.stop();
    // Takes back the overshoot: a point at 10.0 s first noticed at 10.02 s reads 10.0.
    stand_at(head.pause_time);
    ++clock_changes_;
    return reading(0.0, fire_time_get());
}

double computer_fire_timer::fire_time_get() const
{
    // With 5500 ms elapsed, a start mark of 3000 and a base of 10.0 s, this gives 12.5 s.
    return static_cast<double>(stopwatch_.elapsed_ms() - stopwatch_start_ms_) / 1000.0 + fire_time_start_;
}

bool computer_fire_timer::private_start()
{
    if (pause_points_.empty()) {
        return false;
    }
    stopwatch_start_ms_ = stopwatch_.elapsed_ms();
    stopwatch_.start();
    // Holds the point past the erase, since its pause_time is read below.
    const DataModels::fire_timer_pause_point_ptr left = pause_points_.front();
    pause_points_.erase(pause_points_.begin());
    ++clock_changes_;
    fire_time_start_ = left->pause_time;  // always resumes exactly where the point says
    return true;
}

void computer_fire_timer::stand_at(double time)
{
    stopwatch_start_ms_ = stopwatch_.elapsed_ms();
    fire_time_start_ = time;
}

}  // namespace Skorvan
