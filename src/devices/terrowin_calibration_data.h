#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Skorvan {

// The calibration record of a timecode interface unit. On the wire (calibration reply and write
// alike) it is 6 bytes: serial u32, then the supply adjustment in tenths of a volt.
class terrowin_calibration_data {
public:
    static constexpr std::size_t wire_length = 6;

    std::uint32_t serial_number = 0;
    double supply_volts_adjustment = 0.0;

    std::array<std::uint8_t, wire_length> to_wire() const;
    // None when fewer than 6 bytes arrived; bytes after the sixth are ignored.
    static std::optional<terrowin_calibration_data> from_wire(std::span<const std::uint8_t> data);
};

}  // namespace Skorvan
