#pragma once

// The payload of every ARM broadcast: the manual clock, the enabled safety groups and the state of
// the show clock. 21 bytes, big-endian:
//
//      0  manual_clock_ms                     manual firing clock, ms
//      4  material_script_safety_group_flags  bit n: material safety group n enabled
//      8  position_script_safety_group_flags  bit n: position safety group n enabled
//     12  script_control_flags                0 script firing not set up; else 1 (clock), plus 2
//                                             while the show clock has a pending pause point
//     13  script_time_ms                      show clock, ms; 0 while the flags are 0
//     17  pause_point_ms                      first pending pause point, ms; 0 when there is none
//
// The firing page builds it on the multiplexer's worker at the moment the ARM goes out, from a
// reading of each clock:
//
//     const auto reading = script_firing_clock.time_get();
//     ts.payload = comms_arm_payload::build(manual_seconds, material_flags, position_flags, &reading).encode();
//
// There is no clock rate on the wire. Times go through wire_milliseconds, so a clock beyond what
// 32 bits of milliseconds carry throws std::out_of_range and that ARM is not sent.

#include "model/fire_timer_state.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Skorvan {

struct comms_arm_payload {
    static constexpr std::size_t size = 21;

    std::uint32_t manual_clock_ms = 0;
    std::uint32_t material_script_safety_group_flags = 0;
    std::uint32_t position_script_safety_group_flags = 0;
    std::uint8_t script_control_flags = 0;
    std::uint32_t script_time_ms = 0;
    std::uint32_t pause_point_ms = 0;

    // `script_reading` is the show clock's reading, or null while script firing is not set up.
    static comms_arm_payload build(double manual_clock_seconds, std::uint32_t material_flags,
                                   std::uint32_t position_flags, const DataModels::fire_timer_state* script_reading);

    std::array<std::uint8_t, size> encode() const;

    bool operator==(const comms_arm_payload&) const = default;
};

}  // namespace Skorvan
