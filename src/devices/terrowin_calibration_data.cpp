/*
 * Converts the calibration record to and from its 6-byte wire form; both directions share the
 * offsets below, so from_wire finds each field where to_wire put it.
 */
#include "devices/terrowin_calibration_data.h"

#include "devices/comms_constants.h"

namespace Skorvan {

namespace {

constexpr std::size_t serial_at = 0;
constexpr std::size_t supply_at = 4;

}  // namespace

std::array<std::uint8_t, terrowin_calibration_data::wire_length> terrowin_calibration_data::to_wire() const
{
    std::array<std::uint8_t, wire_length> wire{};
    comms_constants::comms_data_write_u32be(wire, serial_at, serial_number);
    comms_constants::comms_data_write_1dp(wire, supply_at, supply_volts_adjustment);
    return wire;
}

std::optional<terrowin_calibration_data> terrowin_calibration_data::from_wire(std::span<const std::uint8_t> data)
{
    // Checked before either read, since the serial takes bytes 0 to 3 and the adjustment bytes 4
    // and 5.
    if (data.size() < wire_length) {
        return std::nullopt;
    }
    terrowin_calibration_data record;
    record.serial_number = comms_constants::comms_data_read_u32be(data, serial_at);
    record.supply_volts_adjustment = comms_constants::comms_data_read_1dp(data, supply_at);
    return record;
}

}  // namespace Skorvan
