#pragma once

// One entry of a firing unit's schedule: a cue mask, a time and an action. A unit's show schedule
// is uploaded as SCHEDULE_ADD payloads of entries back to back (no count, no header); manual
// firing broadcasts entries of the same layout. 14 bytes, big-endian:
//
//     0  manual            0 show schedule (script clock), 1 manual entry (manual clock)
//     1  firing_address    0-based; 0x3FF for every unit (manual entries only)
//     3  cues              bit n for cue n
//     5  time_ms           milliseconds on that clock
//     9  action            CUEFIRE_ACTION_FIRE 0, ON 1, OFF 2
//    10  action_interval   always 0
//    12  firing_pulse      milliseconds for FIRE, 0 for ON and OFF
//
//     std::vector<std::uint8_t> part;
//     comms_cuefire_sched_entry::fire(4, 1 << 2, 0.3 - 0.5 - 0.05, 0.05).append_to(part);
//     // 00 0004 0004 00000000 00 0000 0032
//
// The factories convert seconds with wire_milliseconds and throw std::out_of_range for a time or
// pulse the fields cannot carry.

#include "devices/comms_constants.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Skorvan {

struct comms_cuefire_sched_entry {
    static constexpr std::size_t size = 14;

    std::uint8_t manual = 0;
    std::uint16_t firing_address = 0;
    std::uint16_t cues = 0;
    std::uint32_t time_ms = 0;
    comms_cuefire_actions action = CUEFIRE_ACTION_FIRE;
    std::uint16_t action_interval = 0;
    std::uint16_t firing_pulse = 0;

    // Show-schedule entries (`manual` 0).
    static comms_cuefire_sched_entry fire(std::uint16_t firing_address, std::uint16_t cues, double time_seconds,
                                          double firing_pulse_seconds);
    // The same with the pulse already in wire milliseconds, as fire() gave it for an earlier entry.
    static comms_cuefire_sched_entry fire_at_wire_pulse(std::uint16_t firing_address, std::uint16_t cues,
                                                        double time_seconds, std::uint16_t firing_pulse_ms);
    static comms_cuefire_sched_entry switch_on(std::uint16_t firing_address, std::uint16_t cues, double time_seconds);
    static comms_cuefire_sched_entry switch_off(std::uint16_t firing_address, std::uint16_t cues, double time_seconds);

    // Throws std::invalid_argument for an action other than FIRE, ON or OFF: NONE means nothing
    // to do and is never sent.
    std::array<std::uint8_t, size> encode() const;
    void append_to(std::vector<std::uint8_t>& payload) const;

    bool operator==(const comms_cuefire_sched_entry&) const = default;
};

}  // namespace Skorvan
