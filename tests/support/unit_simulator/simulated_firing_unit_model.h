#pragma once

#include "support/unit_simulator/sim_firing_payloads.h"
#include "support/unit_simulator/simulated_firing_unit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Skorvan::testing {

// Packet types only the firing units answer.
namespace sim_fu_packet {
inline constexpr std::uint8_t schedules_clear_all = 1;
inline constexpr std::uint8_t schedule_add = 2;
inline constexpr std::uint8_t cue_test_start = 3;
inline constexpr std::uint8_t load_test_start = 4;
inline constexpr std::uint8_t arm = 5;
inline constexpr std::uint8_t disarm = 6;
inline constexpr std::uint8_t groups = 7;
inline constexpr std::uint8_t master_overrides = 15;
}  // namespace sim_fu_packet

// Application states the simulated firing units pass through.
namespace sim_fu_state {
inline constexpr std::uint8_t disarmed = 7;
inline constexpr std::uint8_t cue_testing = 9;
inline constexpr std::uint8_t load_testing = 14;
inline constexpr std::uint8_t armed = 15;
}  // namespace sim_fu_state

// One cue's continuity result as on the wire: flags, then tenths of an ohm.
struct sim_cue_result {
    std::uint8_t flags = 0;
    std::uint16_t ohms_tenths = 0;
};

// Everything a firing unit reports after the common header, as raw wire values. Fields a model
// does not report (quellix: both percentages and the load-test result byte) are not sent.
struct sim_firing_unit_status {
    std::uint8_t app_state = sim_fu_state::disarmed;
    std::uint8_t arm_lock = 0;  // byte 21, non-zero: locked
    std::uint16_t firing_address = 0;
    std::uint8_t unit_only_addressing = 0;
    std::uint8_t discreet_mode = 0;
    std::uint8_t logging_mode = 0;
    std::uint8_t adaptive_firing_mode = 0;
    std::uint8_t supply_voltage_valid = 1;
    std::uint16_t supply_voltage_tenths = 123;
    std::uint8_t supply_voltage_percent = 0;
    std::uint8_t arm_voltage_valid = 0;
    std::uint16_t arm_voltage_tenths = 0;
    std::uint8_t arm_voltage_percent = 0;
    std::uint8_t load_test_counter = 0;
    std::uint8_t load_test_result = 0;
    std::uint8_t load_test_amps = 0;
    std::uint8_t battery_test_counter = 0;
    std::uint8_t battery_test_result = 0;
    std::uint8_t cue_test_counter = 0;
    std::array<sim_cue_result, 16> cues{};
    std::uint8_t signal_counter = 0;
    std::uint8_t signal_dbm = 0;  // signed 8-bit dBm
};

// How the unit runs a test it was asked to start.
struct sim_test_script {
    bool ignore_start = false;    // stays as it is, counting nothing
    int testing_polls = 1;        // status replies in the testing state before the result
    bool never_finishes = false;  // stays in the testing state for good
    std::array<sim_cue_result, 16> cue_results{};  // what a finished cue test reports
    std::uint8_t load_test_result = 3;
    std::uint8_t load_test_amps = 12;
};

// A vantor or quellix firing unit behind the radio relay with its full status layout: it runs
// cue and load tests as scripted (the counter goes up by one when a test finishes), keeps the
// safety groups it was sent and the calibration record (90 bytes read, the first 86 written).
//
// It keeps a schedule as a firing unit does: SCHEDULES_CLEAR_ALL empties it and SCHEDULE_ADD to
// its own address adds the entries, both answered with an empty reply. The schedule is kept in
// time order, entries of one time in the order they came. A SCHEDULE_ADD payload that is not one
// or more whole 14-byte entries is not answered and changes nothing; a repeated transmission of
// one transaction (same id) is answered but adds nothing.
//
// Broadcasts (no reply): ARM arms the unit only while its arm-lock byte is 0 and every ARM
// payload is recorded; DISARM disarms it; MASTER_OVERRIDES payloads are recorded; a SCHEDULE_ADD
// broadcast (manual firing) is recorded once per transaction, and while armed its entries for
// the unit's effective firing address or for every unit join the schedule.
//
//     auto& unit = sim.add_firing_unit(std::make_unique<simulated_firing_unit_model>(4, sim_quellix));
//     auto& fu = dynamic_cast<simulated_firing_unit_model&>(unit);
//     fu.modify_status([](auto& s) { s.supply_voltage_tenths = 0xFFF6; });
//     fu.set_faults(sim_unit_faults::deaf_to({sim_fu_packet::schedule_add}));   // uploads get no answer
class simulated_firing_unit_model final : public simulated_firing_unit {
public:
    static constexpr std::size_t calibration_read_length = 90;
    static constexpr std::size_t calibration_write_length = 86;

    simulated_firing_unit_model(std::uint16_t address, const sim_firing_unit_kind& kind = sim_vantor,
                                std::uint32_t serial = 0, std::uint16_t firmware_version = 1);

    sim_firing_unit_status status() const;
    void set_status(const sim_firing_unit_status& status);
    template <class Fn>
    void modify_status(Fn&& change)
    {
        modify([&] { change(status_); });
    }
    void set_cue_test_script(const sim_test_script& script);
    void set_load_test_script(const sim_test_script& script);

    int cue_test_starts() const;
    int load_test_starts() const;
    int status_replies() const;
    std::vector<byte_vector> groups_received() const;
    std::vector<sim_sched_entry> schedule() const;
    int schedule_clears() const;
    std::vector<byte_vector> arm_payloads() const;
    int disarms() const;
    std::vector<byte_vector> overrides_received() const;
    std::vector<byte_vector> manual_broadcasts() const;
    byte_vector calibration() const;
    void set_calibration(byte_vector record);

protected:
    byte_vector build_status() const override;

private:
    struct running_test {
        bool running = false;
        int polls_left = 0;
        std::optional<std::uint8_t> last_start_id;  // repeated transmissions of one start share it
    };

    byte_vector answer_status();
    std::optional<byte_vector> add_schedule(const sim_frames::unit_frame& request);
    void add_manual_entries(const sim_frames::unit_frame& request);
    void insert_in_time_order(const std::vector<sim_sched_entry>& entries);
    std::uint16_t effective_firing_address() const;
    void start_test(running_test& test, const sim_test_script& script, std::uint8_t testing_state, int& starts,
                    std::uint8_t request_id);
    void advance_tests();

    sim_firing_unit_status status_;
    sim_test_script cue_script_;
    sim_test_script load_script_;
    running_test cue_test_;
    running_test load_test_;
    int cue_test_starts_ = 0;
    int load_test_starts_ = 0;
    int status_replies_ = 0;
    std::vector<byte_vector> groups_;
    std::vector<sim_sched_entry> schedule_;
    int schedule_clears_ = 0;
    std::optional<std::uint8_t> last_schedule_add_id_;
    std::optional<std::uint8_t> last_manual_id_;
    std::vector<byte_vector> arm_payloads_;
    int disarms_ = 0;
    std::vector<byte_vector> overrides_;
    std::vector<byte_vector> manual_broadcasts_;
    byte_vector calibration_ = byte_vector(calibration_read_length, 0);
};

}  // namespace Skorvan::testing
