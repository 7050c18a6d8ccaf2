#include "support/unit_simulator/simulated_terrowin.h"

namespace Skorvan::testing {

namespace {

constexpr std::size_t password_field = 17;
constexpr std::uint8_t accepted = 0x00;
constexpr std::uint8_t refused = 0x01;

std::string field_text(const byte_vector& payload, std::size_t offset)
{
    std::string text;
    for (std::size_t i = offset; i < offset + password_field && i < payload.size() && payload[i] != 0; ++i) {
        text.push_back(static_cast<char>(payload[i]));
    }
    return text;
}

void encode_fsk(const sim_fsk_decoder& d, byte_vector& p)
{
    put_u32(p, 26, d.uart_framing_errors);
    put_u32(p, 30, d.uart_bytes);
    put_u32(p, 34, d.carrier_changes);
    put_u32(p, 38, d.last_carrier_change_ms);
    p[42] = d.carrier_present;
    put_u32(p, 43, d.good_total);
    put_u32(p, 47, d.updates_total);
    put_u16(p, 51, d.ff_id);
    put_u16(p, 53, d.flags);
    p[55] = d.time_valid;
    put_u32(p, 56, d.time_ms);
    put_u32(p, 60, d.went_valid_time_ms);
    put_u32(p, 64, d.went_valid_time);
    put_u32(p, 68, d.time_update_ms);
    put_u32(p, 72, d.rate_thousandths);
    put_u16(p, 76, d.quality_tenths);
    put_u32(p, 78, d.unit_ms);
}

void encode_smpte(const sim_smpte_decoder& d, byte_vector& p)
{
    put_u32(p, 82, d.uart_framing_errors);
    put_u32(p, 86, d.uart_parity_errors);
    put_u32(p, 90, d.good_total);
    put_u32(p, 94, d.updates_total);
    p[98] = d.valid;
    put_u32(p, 99, d.time_ms);
    put_u32(p, 103, d.went_valid_time_ms);
    put_u32(p, 107, d.went_valid_time);
    put_u32(p, 111, d.time_update_ms);
    put_u32(p, 115, d.rate_thousandths);
    put_u16(p, 119, d.quality_tenths);
    put_u32(p, 121, d.unit_ms);
    put_u32(p, 125, d.unused_125);
    put_u32(p, 129, d.frame_rate_thousandths);
    p[133] = d.drop_frame;
    put_u32(p, 134, d.carrier_changes);
    put_u32(p, 138, d.last_carrier_change_ms);
    put_u32(p, 142, d.time_errors);
}

}  // namespace

byte_vector sim_terrowin_status::encode() const
{
    byte_vector payload(length, 0);
    header.write_to(payload);
    payload[20] = arm_lock;
    payload[22] = power_supply_state;
    payload[23] = supply_volts_present;
    put_u16(payload, 24, supply_volts_tenths);
    encode_fsk(fsk, payload);
    encode_smpte(smpte, payload);
    return payload;
}

simulated_terrowin::simulated_terrowin() : simulated_unit(sim_address::tiu)
{
    on(sim_packet::status_get, [this](const sim_frames::unit_frame&) { return build_status(); });
    on(sim_packet::password_set, [this](const sim_frames::unit_frame& request) {
        if (request.payload.size() != 2 * password_field || field_text(request.payload, 0) != password_) {
            return byte_vector{refused};
        }
        password_ = field_text(request.payload, password_field);
        return byte_vector{accepted};
    });
    on(sim_packet::arm_unlock_set, [this](const sim_frames::unit_frame& request) {
        if (request.payload.size() != password_field + 1 || field_text(request.payload, 0) != password_) {
            return byte_vector{refused};
        }
        status_.arm_lock = request.payload[password_field] != 0 ? 1 : 0;
        return byte_vector{accepted};
    });
    on(sim_packet::calibration_get, [this](const sim_frames::unit_frame&) { return calibration_; });
    on(sim_packet::calibration_set, [this](const sim_frames::unit_frame& request) {
        calibration_ = request.payload;
        return byte_vector{accepted};
    });
}

byte_vector simulated_terrowin::build_status() const { return status_.encode(); }

sim_terrowin_status simulated_terrowin::status() const
{
    std::lock_guard lock(state_mutex_);
    return status_;
}

void simulated_terrowin::set_status(const sim_terrowin_status& status)
{
    std::lock_guard lock(state_mutex_);
    status_ = status;
}

std::string simulated_terrowin::password() const
{
    std::lock_guard lock(state_mutex_);
    return password_;
}

byte_vector simulated_terrowin::calibration() const
{
    std::lock_guard lock(state_mutex_);
    return calibration_;
}

void simulated_terrowin::set_calibration(byte_vector record)
{
    std::lock_guard lock(state_mutex_);
    calibration_ = std::move(record);
}

}  // namespace Skorvan::testing
