/*
 * Registers the password, arm-unlock and calibration handlers on a unit. They capture the caller's
 * variables by reference, so these must outlive the handlers, and a changed password applies from
 * the next request on.
 */
#include "support/unit_simulator/sim_interface_unit_commands.h"

namespace Skorvan::testing {

namespace {

constexpr std::size_t password_field = 17;
constexpr std::uint8_t accepted = 0x00;
constexpr std::uint8_t refused = 0x01;

std::string field_text(const byte_vector& payload, std::size_t offset)
{
    std::string text;
    // Stops at the first zero, the field's width or the payload's end, so a 17-character password
    // needs no terminator.
    for (std::size_t i = offset; i < offset + password_field && i < payload.size() && payload[i] != 0; ++i) {
        text.push_back(static_cast<char>(payload[i]));
    }
    return text;
}

}  // namespace

void answer_interface_unit_commands(simulated_unit& unit, std::string& password, std::uint8_t& arm_lock,
                                    byte_vector& calibration)
{
    unit.on(sim_packet::password_set, [&password](const sim_frames::unit_frame& request) {
        // Two full fields, 34 bytes: the current password, then the new one.
        if (request.payload.size() != 2 * password_field || field_text(request.payload, 0) != password) {
            return byte_vector{refused};
        }
        password = field_text(request.payload, password_field);
        return byte_vector{accepted};
    });
    unit.on(sim_packet::arm_unlock_set, [&password, &arm_lock](const sim_frames::unit_frame& request) {
        if (request.payload.size() != password_field + 1 || field_text(request.payload, 0) != password) {
            return byte_vector{refused};
        }
        // The byte after the password field is reduced to 0 or 1, so 5 is stored as 1.
        arm_lock = request.payload[password_field] != 0 ? 1 : 0;
        return byte_vector{accepted};
    });
    unit.on(sim_packet::calibration_get, [&calibration](const sim_frames::unit_frame&) { return calibration; });
    unit.on(sim_packet::calibration_set, [&calibration](const sim_frames::unit_frame& request) {
        calibration = request.payload;
        return byte_vector{accepted};
    });
}

}  // namespace Skorvan::testing
