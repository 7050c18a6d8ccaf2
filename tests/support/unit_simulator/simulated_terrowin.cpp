/*
 * Encodes the status of a unit with an FSK and an SMPTE time decoder at fixed byte offsets and
 * serves it on request. The whole status is kept as one struct, which tests read and replace under
 * the state lock and which is encoded afresh for each reply. Password, arm lock and calibration
 * are passed to the shared interface-unit commands.
 */
#include "support/unit_simulator/simulated_terrowin.h"

#include "support/unit_simulator/sim_interface_unit_commands.h"

namespace Skorvan::testing {

namespace {

// Both decoders lay out their time alike, from the time-valid byte on.
template <class Decoder>
void encode_time_block(const Decoder& d, std::uint8_t time_valid, std::size_t at, byte_vector& p)
{
    // The block is 27 bytes long, from at to at + 26. The validity byte is a parameter because the
    // two decoders name that field differently.
    p[at] = time_valid;
    put_u32(p, at + 1, d.time_ms);
    put_u32(p, at + 5, d.went_valid_time_ms);
    put_u32(p, at + 9, d.went_valid_time);
    put_u32(p, at + 13, d.time_update_ms);
    put_u32(p, at + 17, d.rate_thousandths);
    put_u16(p, at + 21, d.quality_tenths);
    put_u32(p, at + 23, d.unit_ms);
}

// Fills bytes 26 to 81: the time block starts at 55 and ends right before the SMPTE part at 82.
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
    encode_time_block(d, d.time_valid, 55, p);
}

// Fills bytes 82 to 145, with the time block in 98 to 124, so the payload must be at least 146
// bytes long.
void encode_smpte(const sim_smpte_decoder& d, byte_vector& p)
{
    put_u32(p, 82, d.uart_framing_errors);
    put_u32(p, 86, d.uart_parity_errors);
    put_u32(p, 90, d.good_total);
    put_u32(p, 94, d.updates_total);
    encode_time_block(d, d.valid, 98, p);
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
    // Starting from zeros matters, since byte 21 is not written below and is sent as 0.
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
    answer_interface_unit_commands(*this, password_, status_.arm_lock, calibration_);
}

// Takes no lock itself, as the status handler calls it with the state lock held.
byte_vector simulated_terrowin::build_status() const { return status_.encode(); }

sim_terrowin_status simulated_terrowin::status() const
{
    std::lock_guard lock(state_mutex_);
    return status_;
}

// The arm lock is part of this struct, so replacing the status also overwrites it; to change one
// field, start from a copy from status().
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
