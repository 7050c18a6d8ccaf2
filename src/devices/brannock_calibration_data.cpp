/*
 * Converts a calibration record to and from its fixed wire form. Both directions share the offsets
 * below, so sender and receiver cannot disagree on a field's place, and both leave byte order and
 * scaling to the comms_constants helpers.
 */
#include "devices/brannock_calibration_data.h"

#include "devices/comms_constants.h"

namespace Skorvan {

namespace {

constexpr std::size_t serial_at = 0;
constexpr std::size_t boost_at = 4;
constexpr std::size_t boost_ext_at = 6;
constexpr std::size_t supply_at = 8;

}  // namespace

std::array<std::uint8_t, brannock_calibration_data::wire_length> brannock_calibration_data::to_wire() const
{
    std::array<std::uint8_t, wire_length> wire{};
    comms_constants::comms_data_write_u32be(wire, serial_at, serial_number);
    // Each adjustment takes two bytes as a signed count of tenths: 1.5 is written as 15, bytes 00
    // 0F.
    comms_constants::comms_data_write_1dp(wire, boost_at, boost_output_vots_adjustment);
    comms_constants::comms_data_write_1dp(wire, boost_ext_at, boost_ext_output_vots_adjustment);
    comms_constants::comms_data_write_1dp(wire, supply_at, supply_volts_adjustment);
    return wire;
}

std::optional<brannock_calibration_data> brannock_calibration_data::from_wire(std::span<const std::uint8_t> data)
{
    // Tested before any read, because the read helpers throw on a short buffer while callers
    // expect an empty result.
    if (data.size() < wire_length) {
        return std::nullopt;
    }
    brannock_calibration_data record;
    record.serial_number = comms_constants::comms_data_read_u32be(data, serial_at);
    record.boost_output_vots_adjustment = comms_constants::comms_data_read_1dp(data, boost_at);
    record.boost_ext_output_vots_adjustment = comms_constants::comms_data_read_1dp(data, boost_ext_at);
    record.supply_volts_adjustment = comms_constants::comms_data_read_1dp(data, supply_at);
    return record;
}

}  // namespace Skorvan
