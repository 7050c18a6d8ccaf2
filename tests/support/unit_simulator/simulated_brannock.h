#pragma once

#include "support/unit_simulator/simulated_unit.h"

#include <array>

namespace Skorvan::testing {

// What a control interface unit reports after the common header. Volts are raw tenths as on the
// wire, so tests can send any 16-bit pattern.
struct sim_brannock_status {
    sim_status_header header{1, 2, 0, 0x00012345, "BRANNOCK-SIM"};
    std::uint8_t arm_lock = 0;  // byte 20, non-zero: arming permitted
    std::uint8_t ext_connection_state = 0;
    std::uint8_t ext_boost_power_state = 0;
    std::uint8_t power_supply_state = 0;
    std::uint8_t boost_volts_present = 0;
    std::uint16_t boost_volts_tenths = 0;
    std::uint8_t supply_volts_present = 0;
    std::uint16_t supply_volts_tenths = 0;
    std::uint8_t radio_ready = 0;
    std::uint8_t radio_join_result = 0;
    // From firmware version 3 on.
    std::uint8_t ext_boost_ext_power_state = 0;
    std::uint8_t ext_boost_ext_volts_present = 0;
    std::uint16_t ext_boost_ext_volts_tenths = 0;

    // 34 bytes, 38 from firmware version 3.
    byte_vector encode() const;
};

// A control interface unit on its own interface: status, join, network key, password, arm
// unlock and calibration. Passwords are checked; a wrong one is refused with 01.
class simulated_brannock final : public simulated_unit {
public:
    simulated_brannock();

    sim_brannock_status status() const;
    void set_status(const sim_brannock_status& status);
    std::array<std::uint8_t, 16> key() const;
    std::string password() const;
    void set_password(std::string password);
    byte_vector calibration() const;  // the 10-byte record as last written
    void set_calibration(byte_vector record);

protected:
    byte_vector build_status() const override;

private:
    sim_brannock_status status_;
    std::array<std::uint8_t, 16> key_{};
    std::string password_ = "0000";
    byte_vector calibration_ = byte_vector(10, 0);
};

}  // namespace Skorvan::testing
