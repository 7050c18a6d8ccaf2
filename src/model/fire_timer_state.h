#pragma once

#include "model/fire_timer_pause_point.h"

#include <cstdint>
#include <string>

namespace Skorvan::DataModels {

// One reading of a fire clock. A reading is a fresh value: its pause-point list is a copy of the
// clock's list at the moment of reading (sharing the immutable points), so callers keep and
// inspect it without any lock.
struct fire_timer_state {
    double rate = 0.0;  // 0 while the clock stands, else its running rate (1.0 for the computer clock)
    double time = 0.0;  // show time in seconds
    fire_timer_pause_point_list pause_points;  // pending, the next one first
    std::int32_t clock_changes = 0;  // how often the clock's course changed since it was made

    // "fire_timer_state clock_changes: N, rate: R, time: T, pauses: P[, first_pause: ...]", for
    // diagnostic lines.
    std::string to_string() const;
};

}  // namespace Skorvan::DataModels
