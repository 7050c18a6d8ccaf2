#pragma once

#include "clocks/timecode_snapshot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace Skorvan {

// One status reply of a timecode interface unit, read whole or not at all: the common header,
// arm lock and supply, and one snapshot per timecode decoder. The snapshots carry everything the
// reply holds (serial, `time_interpolated` equal to `time`); what depends on the unit's history or
// on the link (`is_running`, `comms_delay`, `local_timebase_ticks`) is left for the unit model.
struct terrowin_status {
    static constexpr std::size_t length = 146;

    std::uint16_t firmware_version = 0;
    std::uint32_t serial_number = 0;
    bool arm_lock_state = false;  // true: arming permitted
    bool supply_volts_present = false;
    std::uint8_t power_supply_state = 0;  // 0 when no supply volts are reported
    double power_supply_volts = 0.0;
    std::unique_ptr<timecode_snapshot> fsk;
    std::unique_ptr<smpte_timecode_snapshot> smpte;

    // None when the reply is shorter than `length`; bytes beyond it are ignored.
    static std::optional<terrowin_status> parse(std::span<const std::uint8_t> reply);
};

}  // namespace Skorvan
