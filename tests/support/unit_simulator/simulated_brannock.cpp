/*
 * Simulates a control interface unit whose state tests set and read while its handlers answer
 * packets. The constructor registers the handlers, which share the status, key, password and
 * calibration with the public accessors. The accessors lock state_mutex_ and hand out copies; the
 * handlers and build_status take no lock themselves because they run with it held.
 */
#include "support/unit_simulator/simulated_brannock.h"

#include "support/unit_simulator/sim_interface_unit_commands.h"

#include <algorithm>

namespace Skorvan::testing {

namespace {

constexpr std::uint8_t join_in_progress = 0x41;

}  // namespace

byte_vector sim_brannock_status::encode() const
{
    // The zero fill covers offsets that the field writes below skip, such as 21 and 32.
    byte_vector payload(header.firmware_version >= 3 ? 38 : 34, 0);
    header.write_to(payload);
    payload[20] = arm_lock;
    payload[22] = ext_connection_state;
    payload[23] = ext_boost_power_state;
    payload[24] = power_supply_state;
    payload[25] = boost_volts_present;
    put_u16(payload, 26, boost_volts_tenths);
    payload[28] = supply_volts_present;
    put_u16(payload, 29, supply_volts_tenths);
    payload[31] = radio_ready;
    payload[33] = radio_join_result;
    // Testing the size keeps these writes tied to the buffer allocated above.
    if (payload.size() >= 38) {
        payload[34] = ext_boost_ext_power_state;
        payload[35] = ext_boost_ext_volts_present;
        put_u16(payload, 36, ext_boost_ext_volts_tenths);
    }
    return payload;
}

simulated_brannock::simulated_brannock() : simulated_unit(sim_address::ciu)
{
    on(sim_packet::status_get, [this](const sim_frames::unit_frame&) { return build_status(); });
    on(sim_packet::join, [this](const sim_frames::unit_frame&) {
        // Nothing here completes the join; the result stays in progress until a test calls
        // set_status.
        status_.radio_join_result = join_in_progress;
        return byte_vector{};
    });
    on(sim_packet::set_key, [this](const sim_frames::unit_frame& request) {
        // A key of another length leaves the stored one unchanged, yet the request is echoed
        // either way.
        if (request.payload.size() == key_.size()) {
            std::copy(request.payload.begin(), request.payload.end(), key_.begin());
        }
        return request.payload;
    });
    on(sim_packet::get_key, [this](const sim_frames::unit_frame&) { return byte_vector(key_.begin(), key_.end()); });
    // Passing arm_lock by reference makes an accepted arm-unlock show up in the next status reply.
    answer_interface_unit_commands(*this, password_, status_.arm_lock, calibration_);
}

byte_vector simulated_brannock::build_status() const { return status_.encode(); }

sim_brannock_status simulated_brannock::status() const
{
    std::lock_guard lock(state_mutex_);
    return status_;
}

void simulated_brannock::set_status(const sim_brannock_status& status)
{
    std::lock_guard lock(state_mutex_);
    // Replaces every field, including an arm_lock set by command, so start from status() to change
    // just one.
    status_ = status;
}

std::array<std::uint8_t, 16> simulated_brannock::key() const
{
    std::lock_guard lock(state_mutex_);
    return key_;
}

std::string simulated_brannock::password() const
{
    std::lock_guard lock(state_mutex_);
    return password_;
}

void simulated_brannock::set_password(std::string password)
{
    std::lock_guard lock(state_mutex_);
    password_ = std::move(password);
}

byte_vector simulated_brannock::calibration() const
{
    std::lock_guard lock(state_mutex_);
    return calibration_;
}

void simulated_brannock::set_calibration(byte_vector record)
{
    std::lock_guard lock(state_mutex_);
    calibration_ = std::move(record);
}

}  // namespace Skorvan::testing
