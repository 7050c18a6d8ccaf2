#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Skorvan {

// The calibration record of a control interface unit. On the wire (calibration reply and write
// alike) it is 10 bytes: serial u32, then boost, boost extension and supply adjustments in tenths
// of a volt.
class brannock_calibration_data {
public:
    static constexpr std::size_t wire_length = 10;

    std::uint32_t serial_number = 0;
    double supply_volts_adjustment = 0.0;
    double boost_output_vots_adjustment = 0.0;
    double boost_ext_output_vots_adjustment = 0.0;

    std::array<std::uint8_t, wire_length> to_wire() const;
    // None when fewer than 10 bytes arrived; bytes after the tenth are ignored.
    static std::optional<brannock_calibration_data> from_wire(std::span<const std::uint8_t> data);
};

}  // namespace Skorvan
