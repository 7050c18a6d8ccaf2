#pragma once

#include "firing/monotonic_stopwatch.h"
#include "clocks/pause_point_clock.h"
#include "model/debug_log.h"
#include "model/time_source.h"

#include <cstdint>

namespace Skorvan {

// The fire clock that runs on the computer's own monotonic stopwatch: the firing page's script
// clock when a show is fired from the computer, its manual firing clocks, and the clocks of the
// timeline preview and the sequence visualiser. It runs until a reading reaches the first
// pending pause point, stands there, and start resumes exactly at that point's time.
class computer_fire_timer final : public pause_point_clock {
public:
    explicit computer_fire_timer(const debug_log& dbg_log,
                                 const monotonic_time_source& monotonic = monotonic_time_source::system(),
                                 const wall_time_source& wall = wall_time_source::system());

    void start() override;
    void stop() override;
    DataModels::fire_timer_state time_get() override;

private:
    double fire_time_get() const;
    bool private_start();
    // Makes the standing reading exactly `time`, whatever floating-point rounding would give.
    void stand_at(double time);

    const debug_log& dbg_log_;
    const wall_time_source& wall_;
    // Guarded by mutex_, which is taken before the debug log's lock, never after it.
    monotonic_stopwatch stopwatch_;
    std::int64_t stopwatch_start_ms_ = 0;
    double fire_time_start_ = 0.0;
};

}  // namespace Skorvan
