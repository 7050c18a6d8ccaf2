#pragma once

#include "support/unit_simulator/sim_frames.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Skorvan::testing {

// Packet types and addresses as the simulated units know them; kept apart from the code under test.
namespace sim_packet {
inline constexpr std::uint8_t status_get = 0;
inline constexpr std::uint8_t eeprom_external_read = 8;
inline constexpr std::uint8_t eeprom_external_write = 9;
inline constexpr std::uint8_t reprogram = 10;
inline constexpr std::uint8_t reboot = 11;
inline constexpr std::uint8_t set_key = 12;
inline constexpr std::uint8_t get_key = 13;
inline constexpr std::uint8_t join = 14;
inline constexpr std::uint8_t eeprom_external_crc_region = 16;
inline constexpr std::uint8_t calibration_get = 17;
inline constexpr std::uint8_t calibration_set = 18;
inline constexpr std::uint8_t password_set = 19;
inline constexpr std::uint8_t arm_unlock_set = 20;
}  // namespace sim_packet

namespace sim_address {
inline constexpr std::uint16_t broadcast = 0x3FF;
inline constexpr std::uint16_t ciu = 0x3FD;
inline constexpr std::uint16_t tiu = 0x3FC;
// No unit answers it: test markers go there (support/mux_barrier.h).
inline constexpr std::uint16_t barrier = 0x3FB;
}  // namespace sim_address

namespace sim_interface {
inline constexpr std::uint16_t unit_comms = 0x0001;
inline constexpr std::uint16_t extension = 0x0002;
inline constexpr std::uint16_t wireless = 0x0004;
}  // namespace sim_interface

// The common first 20 bytes of every unit's status.
struct sim_status_header {
    std::uint8_t unit_type = 0;
    std::uint16_t firmware_version = 0;
    std::uint8_t commit_pending = 0;
    std::uint32_t serial = 0;
    std::string name;  // up to 12 bytes, zero padded

    void write_to(byte_vector& payload) const;  // resizes to at least 20 bytes
};

void put_u16(byte_vector& bytes, std::size_t offset, std::uint16_t value);
void put_u32(byte_vector& bytes, std::size_t offset, std::uint32_t value);

// Misbehaviour of one unit. A silent unit hears nothing: no handler runs, so its state does not
// change, and nothing is answered. A unit silent for some packet types does the same for those
// only (the test may lift it between transactions, as a unit coming back into range would).
struct sim_unit_faults {
    bool silent = false;
    std::set<std::uint8_t> silent_for;

    static sim_unit_faults deaf() { return {true, {}}; }
    static sim_unit_faults deaf_to(std::set<std::uint8_t> packet_types) { return {false, std::move(packet_types)}; }
};

// One simulated unit: a table of packet handlers keyed by packet type. A unit kind is a small
// class that registers its handlers in its constructor; requests without a handler get no reply.
// Every handler runs under the unit's state lock, so tests may change the unit while the simulator
// serves it.
class simulated_unit {
public:
    using handler = std::function<std::optional<byte_vector>(const sim_frames::unit_frame& request)>;

    explicit simulated_unit(std::uint16_t address) : address_(address) {}
    virtual ~simulated_unit() = default;
    simulated_unit(const simulated_unit&) = delete;
    simulated_unit& operator=(const simulated_unit&) = delete;

    std::uint16_t address() const { return address_; }

    // The reply payload, or none for no reply.
    std::optional<byte_vector> handle(const sim_frames::unit_frame& request);

    // The payload this unit puts in an unprompted status report.
    byte_vector status_payload() const;

    // Replaces or adds the handler of one packet type (also from tests).
    void on(std::uint8_t packet_type, handler answer);

    sim_unit_faults faults() const;
    void set_faults(sim_unit_faults faults);

    // Runs `change` under the state lock.
    template <class Fn>
    void modify(Fn&& change)
    {
        std::lock_guard lock(state_mutex_);
        change();
    }

protected:
    virtual byte_vector build_status() const = 0;

    mutable std::recursive_mutex state_mutex_;  // guards the derived unit's state, handlers_ and faults_

private:
    std::uint16_t address_;
    std::map<std::uint8_t, handler> handlers_;
    sim_unit_faults faults_;
};

}  // namespace Skorvan::testing
