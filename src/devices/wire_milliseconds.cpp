/*
 * Turns seconds into whole milliseconds by way of integer microseconds. The range tests and the
 * throwing conversions share `to_microseconds`, so a value that passes a test also converts.
 */
#include "devices/wire_milliseconds.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Skorvan {

namespace {

constexpr std::int64_t wire_time_max_us = 4'294'967'295'000;

// The time in whole microseconds, or none when it is beyond the wire's range.
bool to_microseconds(double seconds, std::int64_t& us)
{
    if (!std::isfinite(seconds)) {
        return false;
    }
    // Infinities and NaN are already refused above, so negative infinity does not become 0.
    if (seconds <= 0.0) {
        us = 0;
        return true;
    }
    // Checked on the double first, so the conversion below cannot overflow.
    if (seconds > wire_time_max_seconds + 1.0) {
        return false;
    }
    us = std::llround(seconds * 1e6);
    return us <= wire_time_max_us;
}

}  // namespace

std::uint32_t wire_milliseconds(double seconds)
{
    std::int64_t us = 0;
    if (!to_microseconds(seconds, us)) {
        throw std::out_of_range("time of " + std::to_string(seconds) + " s cannot be sent to a firing unit");
    }
    return static_cast<std::uint32_t>(us / 1000);
}

bool is_wire_time(double seconds)
{
    std::int64_t us = 0;
    return to_microseconds(seconds, us);
}

std::uint16_t wire_firing_pulse_milliseconds(double seconds)
{
    if (!is_wire_firing_pulse(seconds)) {
        throw std::out_of_range("firing pulse of " + std::to_string(seconds) + " s is outside 1 to 65535 ms");
    }
    return static_cast<std::uint16_t>(wire_milliseconds(seconds));
}

bool is_wire_firing_pulse(double seconds)
{
    // Comes first because `wire_milliseconds` would throw on such a value.
    if (!is_wire_time(seconds)) {
        return false;
    }
    const std::uint32_t ms = wire_milliseconds(seconds);
    // Judged after truncation: 0.0009 s comes to 0 ms and is refused, 65.5359 s to 65535 ms and is
    // accepted.
    return ms >= wire_firing_pulse_min_ms && ms <= wire_firing_pulse_max_ms;
}

}  // namespace Skorvan
