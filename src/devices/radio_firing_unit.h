#pragma once

// What both firing-unit models share: one unit, by its unit address, reached through the shared
// firing-unit multiplexer. It polls the status and turns it into properties, runs cue and load
// tests and waits for their results, sends the cue safety groups, performs requests for the
// firing page, reads and writes calibration and hands log retrieval and firmware update on. The
// models differ only by their status layout row (below) and a few overrides.
//
// Operations start on the UI thread and continue there (through `dispatcher`), so property
// changes are announced there. Every reply is length-checked before a field is read; a short
// reply changes nothing and reports failure. Test waits poll the status with a short pause
// between polls and give up, with false, once `test_wait_limits::deadline` has passed on
// `clock`. After `destroy` (or once the object is gone) continuations still in flight do nothing.

#include "devices/firing_unit.h"
#include "devices/firmware_update_slot.h"
#include "devices/reprogram.h"
#include "devices/signal_quality.h"
#include "devices/unit_log.h"
#include "devices/unit_protocol_mux.h"
#include "devices/vantor_calibration_data.h"
#include "model/time_source.h"
#include "platform/ui_dispatcher.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace Skorvan {
class debug_log;
}

namespace Skorvan::DataModels {

// Where a model's status carries each field; `absent` for a field the model does not report.
struct firing_unit_status_layout {
    static constexpr std::size_t absent = std::numeric_limits<std::size_t>::max();

    const char* display_name;
    std::int32_t unit_type;
    std::size_t length;
    std::size_t supply_voltage_percent;
    std::size_t arm_voltage_valid;
    std::size_t arm_voltage;
    std::size_t arm_voltage_percent;
    std::size_t load_test_counter;
    std::size_t load_test_result;
    std::size_t load_test_amps;
    std::size_t battery_test_counter;
    std::size_t battery_test_result;
    std::size_t cue_test_counter;
    std::size_t cue_results;
    std::size_t signal_counter;
    std::size_t signal_dbm;
};

inline constexpr firing_unit_status_layout vantor_status_layout{
    "VANTOR", comms_constants::COMMS_UNIT_TYPE_VANTOR, 92, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 90, 91};
inline constexpr firing_unit_status_layout quellix_status_layout{
    "QUELLIX", comms_constants::COMMS_UNIT_TYPE_QUELLIX, 89, firing_unit_status_layout::absent, 31, 32,
    firing_unit_status_layout::absent, 34, firing_unit_status_layout::absent, 35, 36, 37, 38, 39, 87, 88};

// How a cue-test or load-test wait paces its polls and when it gives up.
struct test_wait_limits {
    std::chrono::milliseconds poll_pause{100};
    std::chrono::milliseconds deadline{60'000};
};

class radio_firing_unit : public firing_unit, public signal_quality_state_interface {
public:
    static constexpr std::int32_t cues_supported = 16;
    static constexpr std::int32_t status_timeout_ms = 500;
    static constexpr std::int32_t request_attempts = 3;
    static constexpr std::int32_t load_test_start_attempts = 1;
    static constexpr std::size_t groups_payload_length = 8 * cues_supported;
    // The unit's log region in its external memory, the same for every model.
    static constexpr std::uint32_t log_base_address = 0x2C000;
    static constexpr std::uint32_t log_size_bytes = 0x10000;
    static constexpr std::uint16_t eeprom_page_size = 0x100;

    ~radio_firing_unit() override;

    const firing_unit_status_layout& layout() const { return layout_; }

    // Slots of firing_unit.
    std::string get_firing_unit_model() const override { return layout_.display_name; }
    std::int32_t get_cue_count() const override { return cues_supported; }
    comms_quality_result comms_quality_get() const override { return comms_quality_status_.get_quality(); }
    bool get_is_armed() const override { return is_armed_state(app_state()); }
    unit_state_result get_state_string_display() const override { return state_display_for(app_state()); }
    // A cue outside 0..15 is refused: nothing is stored and its masks read as 0.
    void set_cue_safety_groups(std::int32_t cue, std::uint32_t material_groups, std::uint32_t position_groups) override;
    std::uint32_t get_cue_material_safety_groups(std::int32_t cue) const override;
    std::uint32_t get_cue_position_safety_groups(std::int32_t cue) const override;
    bool status_update(std::span<const std::uint8_t> status) override;
    completion<bool> status_update() override;
    completion<bool> send_safety_groups() override;
    completion<unit_protocol_tx_response> send_packet(comms_packet_types packet_type, std::vector<std::uint8_t> payload,
                                                      bool reply_expected, std::int32_t response_timeout_ms,
                                                      std::int32_t transmit_attempts) override;
    completion<bool> do_cue_test(std::uint8_t current_test_counter) override;
    completion<bool> do_cue_test() override;
    completion<bool> do_load_test(std::uint8_t current_test_counter) override;
    completion<bool> do_load_test() override;
    void destroy() override;

    signal_quality_result signal_quality_result_get() override { return signal_quality_status_.get_quality(); }

    void set_test_wait_limits(test_wait_limits limits) { wait_limits_ = limits; }
    const test_wait_limits& wait_limits() const { return wait_limits_; }

    completion<std::optional<vantor_calibration_data>> calibration_get();
    completion<bool> calibration_set(vantor_calibration_data calib);

    // Log and firmware entry points.
    completion<void> retrieve_log(unit_log_retrieve_event_handler& event_handler);
    void log_retrieval_cancel();
    completion<bool> clear_log();
    std::int32_t firmware_validate_image(std::span<const std::uint8_t> image) const;
    // False, and nothing started, while an earlier update of this unit still runs or after destroy.
    bool firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image);
    void firmware_reprogram_cancel();
    bool log_retrieval_running() const { return log_cancellation_source_.has_value(); }
    // None until the first complete status.
    const std::shared_ptr<unit_log>& log() const { return log_; }

protected:
    radio_firing_unit(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
                      ui_dispatcher& dispatcher, const firing_unit_status_layout& layout,
                      const monotonic_time_source& clock);

private:
    struct test_kind;
    // Polls until the test has ended or the wait gives up; true when the unit counted the test.
    completion<bool> wait_for_test_result(const test_kind& kind, std::uint8_t current_test_counter);
    completion<std::optional<unit_protocol_tx_response>> request(const char* name, comms_packet_types packet_type,
                                                                 std::vector<std::uint8_t> payload, bool reply_expected,
                                                                 std::int32_t timeout_ms, std::int32_t attempts);
    // True when the unit is still alive after the pause.
    completion<bool> pause_between_polls();
    void apply_status(std::span<const std::uint8_t> status);
    std::vector<std::uint8_t> safety_groups_payload() const;
    static bool cue_in_range(std::int32_t cue) { return cue >= 0 && cue < cues_supported; }

    const debug_log& dbg_log_;
    const firing_unit_status_layout& layout_;
    unit_protocol_mux& firing_unit_mux_;
    ui_dispatcher& dispatcher_;
    const monotonic_time_source& clock_;
    test_wait_limits wait_limits_;
    comms_quality comms_quality_status_;
    signal_quality signal_quality_status_;
    std::uint8_t signal_quality_updates_ = 0;
    std::array<std::uint32_t, cues_supported> material_safety_groups_private_{};
    std::array<std::uint32_t, cues_supported> position_safety_groups_private_{};
    std::shared_ptr<unit_log> log_;
    std::optional<std::stop_source> log_cancellation_source_;
    firmware_update_slot firmware_update_{dbg_log_, std::string(layout_.display_name)};
    bool destroyed_ = false;

    // Cleared by destroy; every continuation checks it on the UI thread before touching the unit.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive_watch_ = alive_;
};

}  // namespace Skorvan::DataModels
