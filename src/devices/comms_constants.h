#pragma once

// The shared vocabulary of the serial protocol: reserved bytes of both frame layers, unit
// addresses, interface mask bits, packet types and the payload enumerations, the big-endian byte
// helpers every payload is built and parsed with, and the texts the unit pages and the log decoder
// show for codes.
//
// Byte helpers: writers take the buffer, the offset to write at and the value, and return the
// offset just past what they wrote, so a payload is built by chaining offsets:
//
//     std::vector<std::uint8_t> payload(6);
//     std::size_t at = comms_constants::comms_data_write_u32be(payload, 0, time_ms);
//     at = comms_constants::comms_data_write_u16be(payload, at, flags);
//
// A reader or writer that would touch a byte outside the buffer throws std::out_of_range before
// writing anything.

#include "model/bindable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// Travels as one byte in the unit frame; values outside the list can arrive from a unit and are
// kept as they are.
enum comms_packet_types : std::int32_t {
    COMMS_PACKET_TYPE_STATUS_GET = 0,
    COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL = 1,
    COMMS_PACKET_TYPE_SCHEDULE_ADD = 2,
    COMMS_PACKET_TYPE_CUE_TEST_START = 3,
    COMMS_PACKET_TYPE_LOAD_TEST_START = 4,
    COMMS_PACKET_TYPE_ARM = 5,
    COMMS_PACKET_TYPE_DISARM = 6,
    COMMS_PACKET_TYPE_GROUPS = 7,
    COMMS_PACKET_TYPE_EEPROM_EXTERNAL_READ = 8,
    COMMS_PACKET_TYPE_EEPROM_EXTERNAL_WRITE = 9,
    COMMS_PACKET_TYPE_REPROGRAM = 10,
    COMMS_PACKET_TYPE_REBOOT = 11,
    COMMS_PACKET_TYPE_SET_KEY = 12,
    COMMS_PACKET_TYPE_GET_KEY = 13,
    COMMS_PACKET_TYPE_JOIN = 14,
    COMMS_PACKET_TYPE_MASTER_OVERRIDES = 15,
    COMMS_PACKET_TYPE_EEPROM_EXTERNAL_CRC_REGION = 16,
    COMMS_PACKET_TYPE_CALIBRATION_GET = 17,
    COMMS_PACKET_TYPE_CALIBRATION_SET = 18,
    COMMS_PACKET_TYPE_PASSWORD_SET = 19,
    COMMS_PACKET_TYPE_ARM_UNLOCK_SET = 20,
};

// The application state a firing unit reports. Both firing-unit models use the same states, so
// the second name is the same type; scoped so the state names stay out of the namespace.
enum class comms_vantor_app_states : std::int32_t {
    APP_STATE_POST_BEGIN = 0,
    APP_STATE_POST = 1,
    APP_STATE_POST_WAIT_MOSFET_CHECK = 2,
    APP_STATE_VER_DISPLAY = 3,
    APP_STATE_INIT = 4,
    APP_STATE_DISARM = 5,
    APP_STATE_DISARMING = 6,
    APP_STATE_DISARMED = 7,
    APP_STATE_CUE_TEST_BEGIN = 8,
    APP_STATE_CUE_TESTING = 9,
    APP_STATE_JOIN_BEGIN = 10,
    APP_STATE_JOINING = 11,
    APP_STATE_JOINING_WAIT_RADIO = 12,
    APP_STATE_LOAD_TEST_BEGIN = 13,
    APP_STATE_LOAD_TESTING = 14,
    APP_STATE_ARMED = 15,
    APP_STATE_POST_FAIL = 16,
    APP_STATE_POST_FAIL_SETTINGS_CALIB = 17,
    APP_STATE_POST_FAIL_SETTINGS = 18,
    APP_STATE_POST_FAIL_STUCK_BUTTONS = 19,
    APP_STATE_POST_FAIL_STUCK_TRIGGER = 20,
    APP_STATE_POST_FAIL_NOT_DISARMED = 21,
    APP_STATE_POST_FAIL_SUPPLY_TOO_LOW = 22,
    APP_STATE_POST_FAIL_SUPPLY_CUE_STUCK_ON = 23,
};
using comms_quellix_app_states = comms_vantor_app_states;

enum comms_battery_types : std::int32_t {
    COMMS_BATTERY_TEST_TYPE_12VSLA = 0,
    COMMS_BATTERY_TEST_TYPE_18VPP3 = 1,
    COMMS_BATTERY_TEST_TYPE_24VSLA = 2,
    COMMS_BATTERY_TEST_TYPE_36VSLA = 3,
    COMMS_BATTERY_TEST_TYPE_48VSLA = 4,
};

// Also the scale of load-test results.
enum comms_battery_test_results : std::int32_t {
    COMMS_BATTERY_TEST_RESULT_UNAVAILABLE = 0,
    COMMS_BATTERY_TEST_RESULT_BAD = 1,
    COMMS_BATTERY_TEST_RESULT_POOR = 2,
    COMMS_BATTERY_TEST_RESULT_GOOD = 3,
    COMMS_BATTERY_TEST_RESULT_EXCELLENT = 4,
};

enum comms_cuefire_actions : std::int32_t {
    CUEFIRE_ACTION_NONE = -1,  // nothing pending
    CUEFIRE_ACTION_FIRE = 0,
    CUEFIRE_ACTION_ON = 1,
    CUEFIRE_ACTION_OFF = 2,
};

enum comms_cuefire_sched_entry_states : std::int32_t {
    COMMS_CUEFIRE_SCHED_ENTRY_STATE_OFF = 0,
    COMMS_CUEFIRE_SCHED_ENTRY_STATE_ON = 1,
};

// Bit flags.
enum comms_cuefire_script_control_flags : std::int32_t {
    comms_cuefire_script_control_flag_clock = 1,
    comms_cuefire_script_control_flag_pause_point = 2,
};

enum comms_arm_unlocked_settings : std::int32_t {
    ARM_UNLOCKED_LOCKED = 0,
    ARM_UNLOCKED_UNLOCKED_RUNTIME = 1,
    ARM_UNLOCKED_UNLOCKED_PERSISTENT = 2,
};

// There is no 2, 4 or 5.
enum cue_test_result_flags : std::int32_t {
    CUE_TEST_RESULT_FLAG_LOW = 0,
    CUE_TEST_RESULT_FLAG_OK = 1,
    CUE_TEST_RESULT_FLAG_HIGH = 3,
    CUE_TEST_RESULT_FLAG_STUCK_OFF = 6,
    CUE_TEST_RESULT_FLAG_STUCK_ON = 7,
};

// One cue's continuity result; a firing unit holds 16 of them. Setters announce "flags" and
// "ohms" only when the value changes (doubles compared exactly).
class cue_test_result : public bindable {
public:
    cue_test_result() = default;
    cue_test_result(cue_test_result_flags flags, double ohms) : flags_(flags), ohms_(ohms) {}

    cue_test_result_flags flags() const { return flags_; }
    void set_flags(cue_test_result_flags value) { set_property(flags_, value, "flags"); }
    double ohms() const { return ohms_; }
    void set_ohms(double value) { set_property(ohms_, value, "ohms"); }

private:
    cue_test_result_flags flags_ = CUE_TEST_RESULT_FLAG_LOW;
    double ohms_ = 0.0;
};

class comms_constants {
public:
    comms_constants() = delete;

    static constexpr std::uint16_t unit_addresses_supported = 256;
    static constexpr std::uint16_t firing_addresses_supported = 256;

    static constexpr std::uint8_t COMMS_ESCAPE_CODE = 0x53;
    static constexpr std::uint8_t COMMS_EOP_CODE = 0x54;
    static constexpr std::uint8_t COMMS_SOP_CODE = 0x55;

    static constexpr std::uint16_t COMMS_ADDRESS_INVALID = 0xFFFF;
    static constexpr std::uint16_t COMMS_ADDRESS_BROADCAST = 0x3FF;
    static constexpr std::uint16_t COMMS_ADDRESS_MASTER = 0x3FE;  // reserved: nothing is sent to it
    static constexpr std::uint16_t COMMS_ADDRESS_CIU = 0x3FD;
    static constexpr std::uint16_t COMMS_ADDRESS_TIU = 0x3FC;

    static constexpr std::int32_t COMMS_UNIT_TYPE_QUELLIX = 0;
    static constexpr std::int32_t COMMS_UNIT_TYPE_BRANNOCK = 1;
    static constexpr std::int32_t COMMS_UNIT_TYPE_TERROWIN = 2;
    static constexpr std::int32_t COMMS_UNIT_TYPE_VANTOR = 3;

    static constexpr std::uint16_t COMMS_INTERFACE_UNIT_COMMS = 0x0001;
    static constexpr std::uint16_t COMMS_INTERFACE_EXTENSION = 0x0002;
    static constexpr std::uint16_t COMMS_INTERFACE_WIRELESS = 0x0004;
    static constexpr std::uint16_t COMMS_INTERFACE_SMPTE = 0x0008;        // reserved
    static constexpr std::uint16_t COMMS_INTERFACE_DORNHAL_FSK = 0x0010;  // reserved
    static constexpr std::uint16_t COMMS_INTERFACE_WIRED0 = 0x0020;       // reserved
    static constexpr std::uint16_t COMMS_INTERFACE_WIRED1 = 0x0040;       // reserved
    static constexpr std::uint16_t COMMS_INTERFACE_WIRED2 = 0x0080;       // reserved
    static constexpr std::uint16_t COMMS_INTERFACE_WIRED3 = 0x0100;       // reserved

    // Colours of the join-state text, as 32-bit ARGB (alpha in the top byte).
    static constexpr std::uint32_t text_colour_black = 0xFF000000;
    static constexpr std::uint32_t text_colour_dark_green = 0xFF006400;
    static constexpr std::uint32_t text_colour_red = 0xFFFF0000;

    // One unit's answer to the address scan.
    struct comms_status {
        std::uint16_t unit_address = 0;
        std::int32_t type = 0;
        std::uint16_t version = 0;
        std::int32_t commit_pending = 0;
        std::uint32_t serial = 0;
        std::string name;
        std::vector<std::uint8_t> raw_status;
    };

    struct comms_join_result {
        std::string state_text;
        std::uint32_t text_colour = text_colour_black;  // ARGB of a solid brush
    };

    // Writers.
    static std::size_t comms_data_write_byte(std::span<std::uint8_t> buffer, std::size_t offset, std::uint8_t value);
    static std::size_t comms_data_write_u16be(std::span<std::uint8_t> buffer, std::size_t offset, std::uint16_t value);
    static std::size_t comms_data_write_u32be(std::span<std::uint8_t> buffer, std::size_t offset, std::uint32_t value);
    // Tenths in 16 bits and thousandths in 32 bits, truncated toward zero. A value outside what
    // the field can carry is clamped to the field's signed range (and logged), never wrapped.
    static std::size_t comms_data_write_1dp(std::span<std::uint8_t> buffer, std::size_t offset, double value);
    static std::size_t comms_data_write_3dp(std::span<std::uint8_t> buffer, std::size_t offset, double value);
    // ASCII, zero-padded to field_length. Characters outside ASCII become '?'. A text that does
    // not fit with at least one zero after it is cut to field_length - 1 bytes (and logged).
    static std::size_t comms_data_write_ascii_string(std::span<std::uint8_t> buffer, std::size_t offset,
                                                     std::string_view text, std::size_t field_length);

    // Readers.
    static std::uint16_t comms_data_read_u16be(std::span<const std::uint8_t> data, std::size_t offset);
    static std::uint32_t comms_data_read_u32be(std::span<const std::uint8_t> data, std::size_t offset);
    static double comms_data_read_1dp(std::span<const std::uint8_t> data, std::size_t offset);
    static double comms_data_read_3dp(std::span<const std::uint8_t> data, std::size_t offset);
    // Cue i's 3 bytes at base + 3i: flags, then ohms in tenths.
    static cue_test_result comms_data_read_cue_test_result(std::span<const std::uint8_t> data, std::size_t base,
                                                           std::size_t cue_index);

    // Text tables; codes outside a table give that table's fallback text.
    static comms_join_result join_result_str_get(std::uint8_t code);
    static std::string join_abort_reason_str_get(std::uint8_t code);
    static std::string battery_test_result_str_get(std::int32_t result);
    static std::string battery_type_str_get(std::int32_t type);
    static std::string comms_sched_entry_state_str(std::uint8_t state);
    static std::string comms_get_unit_type_str(std::uint8_t unit_type);
    static std::string comms_cue_name_get(std::uint32_t cue_number);
    static std::string groups_enabled_str_get(std::uint32_t group_mask);
    static std::string comms_reset_cause_str(std::uint16_t reset_cause);

    // The member name of a packet type for diagnostic lines, or its number when it has none.
    static std::string comms_packet_type_name(comms_packet_types packet_type);
};

}  // namespace Skorvan
