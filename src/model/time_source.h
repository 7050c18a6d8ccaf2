#pragma once

#include <chrono>

namespace Skorvan {

// Where every clock and time-out reads the time, so tests can drive time by hand. Show clocks and
// time-outs use the monotonic source only; the wall clock is read where a time of day is shown or
// typed, so a clock change or daylight-saving step never moves a running show.
class monotonic_time_source {
public:
    using clock = std::chrono::steady_clock;
    using time_point = clock::time_point;

    virtual ~monotonic_time_source() = default;
    virtual time_point now() const = 0;

    // The process-wide source backed by std::chrono::steady_clock.
    static monotonic_time_source& system();
};

class wall_time_source {
public:
    using clock = std::chrono::system_clock;
    using time_point = clock::time_point;

    virtual ~wall_time_source() = default;
    virtual time_point now() const = 0;

    // The process-wide source backed by std::chrono::system_clock.
    static wall_time_source& system();
};

}  // namespace Skorvan
