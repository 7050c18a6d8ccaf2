/*
 * Compile-time names, grouped by the pages they serve, which unit_page passes to the view's
 * setters and compares with the name of a used control. Each one views a string literal, which
 * lives as long as the program, so a copy can be kept in tables or captured without care for its
 * lifetime. Being inline, the constants can be included in many source files and still have one
 * definition. Comparison goes by characters, so a changed spelling must reach every place that
 * writes the name out by hand.
 */
#pragma once

// The names of the device pages' controls. The page logic addresses its widgets by these names
// through unit_page_view_interface; the Qt views give their widgets the same object names, so a
// name mistyped on either side fails to compile instead of showing nothing.

#include <array>
#include <string_view>

namespace Skorvan::unit_page_controls {

// Every device page.
inline constexpr std::string_view comms_activity_lamp = "comms_activity_lamp";
// Holds a waiting text from construction until the first link state is shown, then a text in the
// severity's colour.
inline constexpr std::string_view comms_quality_text_block = "comms_quality_text_block";
// This and firmware_version_text_block are rewritten after each poll the unit answers.
inline constexpr std::string_view serial_number_text_block = "serial_number_text_block";
inline constexpr std::string_view firmware_version_text_block = "firmware_version_text_block";
// Shows a padlock from the icon font, so it is set with set_glyphs and not with set_text.
inline constexpr std::string_view arm_lock_state_text_block = "arm_lock_state_text_block";
inline constexpr std::string_view power_supply_text_block = "power_supply_text_block";
inline constexpr std::string_view firmware_upgrade_state_text_block = "firmware_upgrade_state_text_block";
inline constexpr std::string_view reprogram_button = "reprogram_button";
// Starts disabled and is enabled only while an update runs, opposite to the buttons listed in the
// page kind.
inline constexpr std::string_view stop_reprogram = "stop_reprogram";
inline constexpr std::string_view log_web_view = "log_web_view";
// Shared by retrieving and loading: both report their status through the relay, and the latest
// known status replaces the text.
inline constexpr std::string_view log_status_text_block = "log_status_text_block";
inline constexpr std::string_view retrieve_log = "retrieve_log";
// Enabled only during a retrieval, while retrieve_log, save_log and load_log are disabled.
inline constexpr std::string_view stop_retrieve_log = "stop_retrieve_log";
inline constexpr std::string_view save_log = "save_log";
inline constexpr std::string_view load_log = "load_log";
inline constexpr std::string_view clear_log = "clear_log";
// Visible only while the calibration activation is on.
inline constexpr std::string_view calibration_area = "calibration_area";
// From here to the end of the list no name has a branch in unit_page::on_action, so a control
// reported under one of them goes to the derived page's page_action.
inline constexpr std::string_view calib_get = "calib_get";
inline constexpr std::string_view calib_set = "calib_set";

// Both interface-unit pages: passwords and the arm lock.
inline constexpr std::string_view password_set = "password_set";
inline constexpr std::string_view password_set_flyout = "password_set_flyout";
inline constexpr std::string_view existing_password = "existing_password";
inline constexpr std::string_view existing_password_reveal_checkbox = "existing_password_reveal_checkbox";
inline constexpr std::string_view new_password = "new_password";
inline constexpr std::string_view retype_new_password = "retype_new_password";
// Goes with new_password; the list has no reveal checkbox named after retype_new_password.
inline constexpr std::string_view new_password_reveal_checkbox = "new_password_reveal_checkbox";
inline constexpr std::string_view password_set_confirm = "password_set_confirm";
// The line in the flyout that tells why the last command failed.
inline constexpr std::string_view password_set_result = "password_set_result";
inline constexpr std::string_view arm_unlock_set = "arm_unlock_set";
inline constexpr std::string_view arm_unlock_set_flyout = "arm_unlock_set_flyout";
inline constexpr std::string_view arm_unlock_password = "arm_unlock_password";
inline constexpr std::string_view arm_unlock_password_reveal_checkbox = "arm_unlock_password_reveal_checkbox";
inline constexpr std::string_view arm_unlock_unlocked = "arm_unlock_unlocked";
inline constexpr std::string_view arm_unlock_locked = "arm_unlock_locked";
inline constexpr std::string_view arm_unlock_commit = "arm_unlock_commit";
inline constexpr std::string_view arm_unlock_result = "arm_unlock_result";

// Calibration fields several pages share.
inline constexpr std::string_view calibrate_serial_number = "calibrate_serial_number";
inline constexpr std::string_view calibrate_supply_volts_adjustment = "calibrate_supply_volts_adjustment";

// The control interface unit page.
inline constexpr std::string_view radio_state_text_block = "radio_state_text_block";
inline constexpr std::string_view join_op_text_block = "join_op_text_block";
inline constexpr std::string_view extension_state_text_block = "extension_state_text_block";
inline constexpr std::string_view join_new_unit = "join_new_unit";
inline constexpr std::string_view set_security_key = "set_security_key";
inline constexpr std::string_view save_security_key = "save_security_key";
inline constexpr std::string_view calibrate_boost_volts_adjustment = "calibrate_boost_volts_adjustment";
// One of three similar boost names. The compiler accepts any of them in place of another, so a
// mix-up shows only when the page runs.
inline constexpr std::string_view calibrate_boost_ext_volts_adjustment = "calibrate_boost_ext_volts_adjustment";
inline constexpr std::string_view calibrate_boost_volts = "calibrate_boost_volts";

// The timecode interface unit page.
inline constexpr std::string_view smpte_carrier_present_text_block = "smpte_carrier_present_text_block";
inline constexpr std::string_view smpte_timecode_quality_text_block = "smpte_timecode_quality_text_block";
inline constexpr std::string_view smpte_time_text_block = "smpte_time_text_block";
inline constexpr std::string_view smpte_frame_rate_text_block = "smpte_frame_rate_text_block";
inline constexpr std::string_view smpte_drop_frame_text_block = "smpte_drop_frame_text_block";
inline constexpr std::string_view fsk_carrier_present_text_block = "fsk_carrier_present_text_block";
inline constexpr std::string_view fsk_timecode_quality_text_block = "fsk_timecode_quality_text_block";
inline constexpr std::string_view fsk_time_text_block = "fsk_time_text_block";
inline constexpr std::string_view fsk_timecode_firing_file_id_text_block = "fsk_timecode_firing_file_id_text_block";
// The names from here to the end of the group lack the _text_block ending of those above, so take
// the constant and do not build a name from a pattern.
inline constexpr std::string_view smpte_received_good = "smpte_received_good";
inline constexpr std::string_view smpte_received_total = "smpte_received_total";
inline constexpr std::string_view smpte_time_errors = "smpte_time_errors";
inline constexpr std::string_view smpte_parity_errors = "smpte_parity_errors";
inline constexpr std::string_view smpte_framing_errors = "smpte_framing_errors";
inline constexpr std::string_view smpte_carrier_changes = "smpte_carrier_changes";
inline constexpr std::string_view smpte_time_rate = "smpte_time_rate";
inline constexpr std::string_view fsk_received_good = "fsk_received_good";
inline constexpr std::string_view fsk_received_total = "fsk_received_total";
inline constexpr std::string_view fsk_uart_bytes_received = "fsk_uart_bytes_received";
inline constexpr std::string_view fsk_uart_framing_errors = "fsk_uart_framing_errors";
inline constexpr std::string_view fsk_carrier_changes = "fsk_carrier_changes";
inline constexpr std::string_view fsk_time_rate = "fsk_time_rate";

// The firing-unit pages.
inline constexpr std::string_view radio_signal_quality_text_block = "radio_signal_quality_text_block";
inline constexpr std::string_view load_resistor_adjustment = "load_resistor_adjustment";
// A different name from calibrate_supply_volts_adjustment, which belongs to the shared calibration
// fields; using one for the other still compiles.
inline constexpr std::string_view supply_volts_adjustment = "supply_volts_adjustment";
inline constexpr std::string_view arm_volts_adjustment = "arm_volts_adjustment";
inline constexpr std::string_view test_limiting_resistor_adjustment = "test_limiting_resistor_adjustment";
inline constexpr std::string_view test_cue_gain_adjustment = "test_cue_gain_adjustment";
// The index runs from 0 and the names from 1: entry 0 is "cue1_zoffset" and entry 15 is
// "cue16_zoffset". Code that goes through the array by cue relies on this order.
inline constexpr std::array<std::string_view, 16> cue_zoffsets{
    "cue1_zoffset",  "cue2_zoffset",  "cue3_zoffset",  "cue4_zoffset",  "cue5_zoffset",  "cue6_zoffset",
    "cue7_zoffset",  "cue8_zoffset",  "cue9_zoffset",  "cue10_zoffset", "cue11_zoffset", "cue12_zoffset",
    "cue13_zoffset", "cue14_zoffset", "cue15_zoffset", "cue16_zoffset"};
inline constexpr std::string_view low_ohms_limit = "low_ohms_limit";
inline constexpr std::string_view high_ohms_limit = "high_ohms_limit";
// Spelled textblock here and in the next name, without the underscore used in the other groups.
// The spelling is part of the control's name, so changing it changes what the view is asked for.
inline constexpr std::string_view arm_volts_textblock = "arm_volts_textblock";
inline constexpr std::string_view batt_ohms_textblock = "batt_ohms_textblock";
inline constexpr std::string_view pivot = "pivot";
inline constexpr std::string_view log_pivot_item = "log_pivot_item";

}  // namespace Skorvan::unit_page_controls
