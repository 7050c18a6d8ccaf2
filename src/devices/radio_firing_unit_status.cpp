// The firing-unit status payload: applied field by field in payload order, through the setters,
// so each change is announced once and in that order.
#include "devices/radio_firing_unit.h"

#include "model/debug_log.h"

namespace Skorvan::DataModels {

namespace {

// These offsets hold for both models, so they are plain constants. From byte 31 on the two layouts
// part ways, and the positions come from `layout_`.
constexpr std::size_t at_firmware_version = 1;
constexpr std::size_t at_serial = 4;
constexpr std::size_t at_app_state = 20;
constexpr std::size_t at_arm_lock = 21;
constexpr std::size_t at_firing_address = 22;
constexpr std::size_t at_unit_only_addressing = 24;
constexpr std::size_t at_discreet_mode = 25;
constexpr std::size_t at_logging_mode = 26;
constexpr std::size_t at_adaptive_firing_mode = 27;
constexpr std::size_t at_supply_voltage_valid = 28;
constexpr std::size_t at_supply_voltage = 29;

// `absent` is the largest `size_t`, so using it as an index would read far outside the status;
// optional fields pass this check first.
constexpr bool present(std::size_t offset) { return offset != firing_unit_status_layout::absent; }

}  // namespace

bool radio_firing_unit::status_update(std::span<const std::uint8_t> status)
{
    // The layout's length covers the last field, for example VANTOR's 92 bytes for a signal
    // reading at 91. A longer status is accepted and its extra bytes are ignored.
    if (status.size() < layout_.length) {
        // A cut-off status is not applied at all, so no property mixes two polls.
        dbg_log_.log(std::string(layout_.display_name) + ": status of " + std::to_string(status.size()) +
                     " bytes is too short, ignored");
        return false;
    }
    apply_status(status);
    return true;
}

// Checks no length itself, so it relies on `status_update` having done so.
void radio_firing_unit::apply_status(std::span<const std::uint8_t> status)
{
    using c = comms_constants;
    const auto& at = layout_;
    set_firmware_version(c::comms_data_read_u16be(status, at_firmware_version));
    set_serial_number(c::comms_data_read_u32be(status, at_serial));

    set_app_state(status[at_app_state]);
    // The wire says "non-zero = locked"; the property says whether the unit allows arming.
    set_arm_lock_state(status[at_arm_lock] == 0);
    set_firing_address(c::comms_data_read_u16be(status, at_firing_address));
    set_unit_only_addressing(status[at_unit_only_addressing] != 0);
    set_discreet_mode(status[at_discreet_mode] != 0);
    set_logging_mode(status[at_logging_mode] != 0);
    set_adaptive_firing_mode(status[at_adaptive_firing_mode] != 0);
    set_supply_voltage_valid(status[at_supply_voltage_valid] != 0);
    set_supply_voltage(c::comms_data_read_1dp(status, at_supply_voltage));
    // QUELLIX does not report this field. Skipping it leaves the property as it was instead of
    // setting a made-up value.
    if (present(at.supply_voltage_percent)) {
        set_supply_voltage_percent(status[at.supply_voltage_percent]);
    }
    set_arm_voltage_valid(status[at.arm_voltage_valid] != 0);
    set_arm_voltage(c::comms_data_read_1dp(status, at.arm_voltage));
    if (present(at.arm_voltage_percent)) {
        set_arm_voltage_percent(status[at.arm_voltage_percent]);
    }
    set_load_test_counter(status[at.load_test_counter]);
    if (present(at.load_test_result)) {
        set_load_test_result(static_cast<comms_battery_test_results>(status[at.load_test_result]));
    }
    set_load_test_amps(status[at.load_test_amps]);
    set_battery_test_counter(status[at.battery_test_counter]);
    set_battery_test_result(static_cast<comms_battery_test_results>(status[at.battery_test_result]));
    set_cue_test_counter(status[at.cue_test_counter]);

    // Collected first, so the 16 results are handed over in one setter call.
    std::vector<cue_test_result> cues;
    cues.reserve(cues_supported);
    for (std::size_t i = 0; i < static_cast<std::size_t>(cues_supported); ++i) {
        cues.push_back(c::comms_data_read_cue_test_result(status, at.cue_results, i));
    }
    set_cue_test_results(cues);

    // A sample counts once: only a new, non-zero counter brings a new signal reading.
    const std::uint8_t counter = status[at.signal_counter];
    // Counters 5, 5, 6 add two readings. The test is for a difference, not for a larger value, so
    // going from 255 to 1 also counts as new.
    if (counter != 0 && counter != signal_quality_updates_) {
        signal_quality_updates_ = counter;
        // The byte is signed: 0xC4 is -60, and would become 196 without the cast.
        signal_quality_status_.add_signal_quality(static_cast<std::int8_t>(status[at.signal_dbm]));
    }

    // Needs the serial number set above, so it comes last. Later statuses keep the same object,
    // and pointers handed out by `log()` stay current.
    if (!log_) {
        log_ = std::make_shared<unit_log>(dbg_log_, unit_address(), layout_.display_name, serial_number());
    }
}

}  // namespace Skorvan::DataModels
