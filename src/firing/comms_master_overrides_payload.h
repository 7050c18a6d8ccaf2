#pragma once

// The payload of the MASTER_OVERRIDES broadcast: three modes, one byte each, in the order logging,
// discreet, adaptive. Each mode is 0, 1 or 2 and starts at 1; the firing units give the values
// their meaning, the page only stores, shows, steps and sends them.
//
//     comms_master_overrides_payload modes;                       // 01 01 01
//     modes.master_discreet_mode = comms_master_overrides_payload::next_mode(modes.master_discreet_mode);
//     modes.encode();                                             // 01 02 01

#include <array>
#include <cstddef>
#include <cstdint>

namespace Skorvan {

struct comms_master_overrides_payload {
    static constexpr std::size_t size = 3;
    static constexpr std::uint8_t initial_mode = 1;

    std::uint8_t master_logging_mode = initial_mode;
    std::uint8_t master_discreet_mode = initial_mode;
    std::uint8_t master_adaptive_mode = initial_mode;

    // One press of an override button: 1 -> 2 -> 0 -> 1. A value outside 0..2 (never stored by
    // the page) comes back to 0.
    static constexpr std::uint8_t next_mode(std::uint8_t mode)
    {
        return static_cast<std::uint8_t>(mode >= 2 ? 0 : mode + 1);
    }

    std::array<std::uint8_t, size> encode() const
    {
        return {master_logging_mode, master_discreet_mode, master_adaptive_mode};
    }

    bool operator==(const comms_master_overrides_payload&) const = default;
};

}  // namespace Skorvan
