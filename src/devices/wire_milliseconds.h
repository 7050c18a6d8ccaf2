#pragma once

// Seconds to the milliseconds a firing unit is sent. Every time and pulse of a schedule entry and
// every time of the ARM payload goes through here, so they all round alike: to the microsecond
// first, then truncated to the millisecond. The first step absorbs binary representation error
// (10.01 - 0.5 - 0.05 is 9.4599999... as a double, and must still be 9460 ms); the second keeps
// the wire's "truncated" rule for every value that really has a fraction of a millisecond.
//
//     wire_milliseconds(12.3456)         // 12345
//     wire_milliseconds(-3.0)            // 0: a time before the clock's start fires at its start
//     wire_firing_pulse_milliseconds(0.05)  // 50
//
// Nothing is wrapped or cut to fit a field: a value the field cannot carry throws
// std::out_of_range, so a show with such a value is refused before anything is sent. Checks made
// before arming (installing a show, the pulse box) use the is_... tests with the same bounds.

#include <cstdint>

namespace Skorvan {

// The largest time a 32-bit millisecond field carries: 4294967.295 s, a little over 49 days.
inline constexpr double wire_time_max_seconds = 4294967.295;
// A FIRE pulse lasts 1 to 65535 ms (16-bit field; a pulse of 0 fires nothing).
inline constexpr std::uint16_t wire_firing_pulse_min_ms = 1;
inline constexpr std::uint16_t wire_firing_pulse_max_ms = 65535;

// Throws std::out_of_range for a time that is not finite or is above wire_time_max_seconds; a
// negative time gives 0.
std::uint32_t wire_milliseconds(double seconds);
bool is_wire_time(double seconds);

// A FIRE entry's pulse; throws std::out_of_range unless it comes to 1..65535 ms.
std::uint16_t wire_firing_pulse_milliseconds(double seconds);
bool is_wire_firing_pulse(double seconds);

}  // namespace Skorvan
