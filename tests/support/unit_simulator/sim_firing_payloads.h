#pragma once

// The firing payloads as the simulated firing units read them: schedule entries, ARM and master
// overrides. Written apart from the firing codecs under test, so a fault in one cannot hide the
// same fault in the other.

#include "support/unit_simulator/sim_frames.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace Skorvan::testing {

namespace sim_fire_action {
inline constexpr std::uint8_t fire = 0;
inline constexpr std::uint8_t on = 1;
inline constexpr std::uint8_t off = 2;
}  // namespace sim_fire_action

struct sim_sched_entry {
    static constexpr std::size_t size = 14;

    std::uint8_t manual = 0;
    std::uint16_t firing_address = 0;
    std::uint16_t cues = 0;
    std::uint32_t time_ms = 0;
    std::uint8_t action = 0;
    std::uint16_t action_interval = 0;
    std::uint16_t firing_pulse = 0;

    bool operator==(const sim_sched_entry&) const = default;
};

struct sim_arm_payload {
    static constexpr std::size_t size = 21;

    std::uint32_t manual_clock_ms = 0;
    std::uint32_t material_groups = 0;
    std::uint32_t position_groups = 0;
    std::uint8_t script_control_flags = 0;
    std::uint32_t script_time_ms = 0;
    std::uint32_t pause_point_ms = 0;

    bool operator==(const sim_arm_payload&) const = default;
};

struct sim_overrides_payload {
    static constexpr std::size_t size = 3;

    std::uint8_t logging = 0;
    std::uint8_t discreet = 0;
    std::uint8_t adaptive = 0;

    bool operator==(const sim_overrides_payload&) const = default;
};

// Readable test failures.
std::ostream& operator<<(std::ostream& out, const sim_sched_entry& e);
std::ostream& operator<<(std::ostream& out, const sim_arm_payload& p);

// None unless the payload is one or more whole entries.
std::optional<std::vector<sim_sched_entry>> sim_decode_sched_entries(const byte_vector& payload);
// None unless the payload has exactly the layout's length.
std::optional<sim_arm_payload> sim_decode_arm(const byte_vector& payload);
std::optional<sim_overrides_payload> sim_decode_overrides(const byte_vector& payload);

}  // namespace Skorvan::testing
