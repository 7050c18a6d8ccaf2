/*
 * Converts a calibration record to and from its fixed byte layout. Both directions share one set
 * of offsets, so a field moved here moves for reading and writing alike. The layout written is a
 * prefix of the layout read, which ends with one more field.
 */
#include "devices/vantor_calibration_data.h"

#include "devices/comms_constants.h"

namespace Skorvan {

namespace {

constexpr std::size_t serial_at = 0;
constexpr std::size_t load_resistor_at = 4;
constexpr std::size_t supply_volts_at = 6;
constexpr std::size_t arm_volts_at = 8;
constexpr std::size_t test_limiting_resistor_at = 10;
constexpr std::size_t test_cue_gain_at = 12;
constexpr std::size_t cue_zero_offset_at = 14;
constexpr std::size_t cue_zero_offset_size = 4;
// Follows the last cue offset directly: 14 + 16 * 4 = 78.
constexpr std::size_t low_ohms_at = 78;
constexpr std::size_t high_ohms_at = 82;
// Equals `write_length`, so this field starts just where a written record ends and has no place in
// `to_wire`.
constexpr std::size_t batt_ohms_at = 86;

}  // namespace

std::array<std::uint8_t, vantor_calibration_data::write_length> vantor_calibration_data::to_wire() const
{
    using c = comms_constants;
    // The fields leave no gaps: 0 to 3 serial, 4 to 13 adjustments, 14 to 77 cue offsets, 78 to 85
    // limits.
    std::array<std::uint8_t, write_length> wire{};
    c::comms_data_write_u32be(wire, serial_at, serial_number);
    c::comms_data_write_1dp(wire, load_resistor_at, load_resistor_adjustment);
    c::comms_data_write_1dp(wire, supply_volts_at, supply_volts_adjustment);
    c::comms_data_write_1dp(wire, arm_volts_at, arm_volts_adjustment);
    c::comms_data_write_1dp(wire, test_limiting_resistor_at, test_limiting_resistor_adjustment);
    c::comms_data_write_1dp(wire, test_cue_gain_at, test_cue_gain_adjustment);
    for (std::size_t i = 0; i < cue_count; ++i) {
        c::comms_data_write_3dp(wire, cue_zero_offset_at + cue_zero_offset_size * i, cue_zero_offset[i]);
    }
    c::comms_data_write_3dp(wire, low_ohms_at, low_ohms_limit);
    c::comms_data_write_3dp(wire, high_ohms_at, high_ohms_limit);
    return wire;
}

std::optional<vantor_calibration_data> vantor_calibration_data::from_wire(std::span<const std::uint8_t> data)
{
    using c = comms_constants;
    // Must precede the reads: the last field takes bytes 86 to 89, so a shorter reply gives no
    // record at all, not a partly filled one.
    if (data.size() < read_length) {
        return std::nullopt;
    }
    vantor_calibration_data record;
    record.serial_number = c::comms_data_read_u32be(data, serial_at);
    record.load_resistor_adjustment = c::comms_data_read_1dp(data, load_resistor_at);
    record.supply_volts_adjustment = c::comms_data_read_1dp(data, supply_volts_at);
    record.arm_volts_adjustment = c::comms_data_read_1dp(data, arm_volts_at);
    record.test_limiting_resistor_adjustment = c::comms_data_read_1dp(data, test_limiting_resistor_at);
    record.test_cue_gain_adjustment = c::comms_data_read_1dp(data, test_cue_gain_at);
    // Cue index 15 is read at 14 + 4 * 15 = 74, the last four bytes before the low limit.
    for (std::size_t i = 0; i < cue_count; ++i) {
        record.cue_zero_offset[i] = c::comms_data_read_3dp(data, cue_zero_offset_at + cue_zero_offset_size * i);
    }
    record.low_ohms_limit = c::comms_data_read_3dp(data, low_ohms_at);
    record.high_ohms_limit = c::comms_data_read_3dp(data, high_ohms_at);
    record.batt_ohms = c::comms_data_read_3dp(data, batt_ohms_at);
    return record;
}

}  // namespace Skorvan
