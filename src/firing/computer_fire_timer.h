#pragma once

#include "model/debug_log.h"
#include "model/fire_timer.h"
#include "model/time_source.h"
#include "firing/monotonic_stopwatch.h"

#include <cstdint>
#include <mutex>

namespace Skorvan {

// The fire clock that runs on the computer's own monotonic stopwatch: the firing page's script
// clock when a show is fired from the computer, its manual firing clocks, and the clocks of the
// timeline preview and the sequence visualiser. It runs until a reading reaches the first
// pending pause point, stands there, and start resumes exactly at that point's time.
class computer_fire_timer final : public DataModels::fire_timer {
public:
    explicit computer_fire_timer(const debug_log& dbg_log,
                                 const monotonic_time_source& monotonic = monotonic_time_source::system(),
                                 const wall_time_source& wall = wall_time_source::system());

    void clear_pause_points() override;
    void add_pause_point(DataModels::fire_timer_pause_point_ptr pause_point) override;
    void start() override;
    void stop() override;
    DataModels::fire_timer_state time_get() override;

private:
    double fire_time_get() const;
    bool private_start();
    // Makes the standing reading exactly `time`, whatever floating-point rounding would give.
    void stand_at(double time);
    DataModels::fire_timer_state reading(double rate, double time) const;

    const debug_log& dbg_log_;
    const wall_time_source& wall_;
    // Guards every field below; taken before the debug log's lock, never after it.
    mutable std::mutex mutex_;
    monotonic_stopwatch stopwatch_;
    std::int64_t stopwatch_start_ms_ = 0;
    double fire_time_start_ = 0.0;
    DataModels::fire_timer_pause_point_list pause_points_;
    std::int32_t clock_changes_ = 0;
};

}  // namespace Skorvan
