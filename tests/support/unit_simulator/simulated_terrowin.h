#pragma once

#include "support/unit_simulator/simulated_unit.h"

#include <string>

namespace Skorvan::testing {

// The FSK decoder's block of a timecode interface unit's status, as raw wire values, so tests
// can send any bit pattern (rates and frame rates in signed thousandths, quality in tenths).
struct sim_fsk_decoder {
    std::uint32_t uart_framing_errors = 0;
    std::uint32_t uart_bytes = 0;
    std::uint32_t carrier_changes = 0;
    std::uint32_t last_carrier_change_ms = 0;
    std::uint8_t carrier_present = 0;
    std::uint32_t good_total = 0;
    std::uint32_t updates_total = 0;
    std::uint16_t ff_id = 0;
    std::uint16_t flags = 0;
    std::uint8_t time_valid = 0;
    std::uint32_t time_ms = 0;
    std::uint32_t went_valid_time_ms = 0;
    std::uint32_t went_valid_time = 0;
    std::uint32_t time_update_ms = 0;
    std::uint32_t rate_thousandths = 1000;
    std::uint16_t quality_tenths = 0;
    std::uint32_t unit_ms = 0;
};

struct sim_smpte_decoder {
    std::uint32_t uart_framing_errors = 0;
    std::uint32_t uart_parity_errors = 0;
    std::uint32_t good_total = 0;
    std::uint32_t updates_total = 0;
    std::uint8_t valid = 0;
    std::uint32_t time_ms = 0;
    std::uint32_t went_valid_time_ms = 0;
    std::uint32_t went_valid_time = 0;
    std::uint32_t time_update_ms = 0;
    std::uint32_t rate_thousandths = 1000;
    std::uint16_t quality_tenths = 0;
    std::uint32_t unit_ms = 0;
    std::uint32_t unused_125 = 0;  // a field the computer does not read
    std::uint32_t frame_rate_thousandths = 25000;
    std::uint8_t drop_frame = 0;
    std::uint32_t carrier_changes = 0;
    std::uint32_t last_carrier_change_ms = 0;
    std::uint32_t time_errors = 0;
};

// What a timecode interface unit reports: the common header, arm lock, supply and both decoders.
struct sim_terrowin_status {
    static constexpr std::size_t length = 146;

    sim_status_header header{2, 4, 0, 0x00054321, "TERROWIN-SIM"};
    std::uint8_t arm_lock = 0;  // byte 20, non-zero: arming permitted
    std::uint8_t power_supply_state = 0;
    std::uint8_t supply_volts_present = 0;
    std::uint16_t supply_volts_tenths = 0;
    sim_fsk_decoder fsk;
    sim_smpte_decoder smpte;

    byte_vector encode() const;
};

// A timecode interface unit on its own port: status, password, arm unlock and calibration
// (a 6-byte record). Passwords are checked; a wrong one is refused with 01.
class simulated_terrowin final : public simulated_unit {
public:
    simulated_terrowin();

    sim_terrowin_status status() const;
    void set_status(const sim_terrowin_status& status);
    std::string password() const;
    byte_vector calibration() const;  // the 6-byte record as last written
    void set_calibration(byte_vector record);

protected:
    byte_vector build_status() const override;

private:
    sim_terrowin_status status_;
    std::string password_ = "0000";
    byte_vector calibration_ = byte_vector(6, 0);
};

}  // namespace Skorvan::testing
