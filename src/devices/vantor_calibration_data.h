#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Skorvan {

// The calibration record of a firing unit. The read reply carries 90 bytes: serial u32, five
// adjustments in tenths (16 bits each), the 16 cue zero offsets and the two ohm limits in
// thousandths (32 bits each), then `batt_ohms` in thousandths; a write carries the first 86
// bytes, without `batt_ohms`, which the unit measures itself.
class vantor_calibration_data {
public:
    static constexpr std::size_t cue_count = 16;
    static constexpr std::size_t read_length = 90;
    static constexpr std::size_t write_length = 86;

    std::uint32_t serial_number = 0;
    double load_resistor_adjustment = 0.0;
    double supply_volts_adjustment = 0.0;
    double arm_volts_adjustment = 0.0;
    double test_limiting_resistor_adjustment = 0.0;
    double test_cue_gain_adjustment = 0.0;
    std::array<double, cue_count> cue_zero_offset{};
    double low_ohms_limit = 0.0;
    double high_ohms_limit = 0.0;
    double batt_ohms = 0.0;

    std::array<std::uint8_t, write_length> to_wire() const;
    // None when fewer than 90 bytes arrived; bytes after the ninetieth are ignored.
    static std::optional<vantor_calibration_data> from_wire(std::span<const std::uint8_t> data);

    bool operator==(const vantor_calibration_data&) const = default;
};

}  // namespace Skorvan
