// Turning one log record into its line of English: one table row per record type.
#include "devices/comms_constants.h"
#include "devices/log_types.h"
#include "devices/unit_log.h"
#include "model/base64.h"
#include "model/number_formatter.h"

#include <cstdio>
#include <limits>

namespace Skorvan {

namespace {

// The sum is 4 + 1 + 4 + 1 + 2; a record of exactly this size has no data bytes.
constexpr std::size_t record_overhead = 12;  // log number, type, ticks, length and the CRC
// Offsets into the unescaped record: the log number fills bytes 0 to 3, the ticks bytes 5 to 8,
// and byte 9 is the length.
constexpr std::size_t at_type = 4;
constexpr std::size_t at_ticks = 5;
constexpr std::size_t at_data = 10;
constexpr std::size_t description_capacity = 1024;
// Serves both as "no upper limit" and as "no alternative length", since no real record reaches
// this size.
constexpr std::size_t any_length = std::numeric_limits<std::size_t>::max();

// The data bytes of one record, read as the table's notation names them.
class record_data {
public:
    // A view only: the decoded record must outlive it. The accessors do not check their offsets;
    // they depend on the table row having accepted the data length before its text function runs.
    explicit record_data(std::span<const std::uint8_t> data) : data_(data) {}

    // The byte is promoted to int, so it prints as a number and not as a character.
    std::string d(std::size_t i) const { return std::to_string(data_[i]); }
    bool set(std::size_t i) const { return data_[i] != 0; }
    std::uint8_t byte(std::size_t i) const { return data_[i]; }
    std::uint16_t u16_value(std::size_t i) const { return comms_constants::comms_data_read_u16be(data_, i); }
    std::uint32_t u32_value(std::size_t i) const { return comms_constants::comms_data_read_u32be(data_, i); }
    std::string u16(std::size_t i) const { return std::to_string(u16_value(i)); }
    std::string u32(std::size_t i) const { return std::to_string(u32_value(i)); }
    // Reads the same four bytes as u32 but as two's complement: FF FF FF FF prints as -1.
    std::string i32(std::size_t i) const { return std::to_string(static_cast<std::int32_t>(u32_value(i))); }
    std::string dp1(std::size_t i) const
    {
        return DataModels::general_number_text(comms_constants::comms_data_read_1dp(data_, i));
    }
    std::string dp3(std::size_t i) const
    {
        return DataModels::general_number_text(comms_constants::comms_data_read_3dp(data_, i));
    }
    std::string cue(std::size_t i) const { return comms_constants::comms_cue_name_get(data_[i]); }
    std::string groups(std::size_t i) const { return comms_constants::groups_enabled_str_get(u32_value(i)); }
    std::string manual_or_script(std::size_t i) const { return set(i) ? "Manual" : "Script"; }
    std::string hex16(std::size_t i) const
    {
        // Four hex digits and the terminator fit easily. There is no padding, so 0x000A prints as
        // "a".
        char text[8];
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(u16_value(i)));
        return text;
    }
    std::string hex8_upper(std::size_t i) const
    {
        // Two digits and the terminator fit; small values are padded, so 0x0A prints as "0A".
        char text[4];
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(data_[i]));
        return text;
    }
    std::size_t size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
};

// Bit 7 overrides the rest: 0x87 is "Invalid", although its low bits alone would mean a switch
// fault. Otherwise the low three bits are compared as one number, not bit by bit, and bits 3 to 6
// are ignored: 0x0A gives 2, "High", while 3 is undetermined.
std::string cue_test_result_word(std::uint8_t flags)
{
    if ((flags & 0x80U) != 0) {
        return "Invalid";
    }
    switch (flags & 7U) {
    case 7:
        return "SWITCH FAULT";
    case 2:
        return "High";
    case 1:
        return "Okay";
    case 0:
        return "Low";
    default:
        return "Result undetermined";
    }
}

std::string battery_result(const record_data& r, std::size_t i)
{
    return comms_constants::battery_test_result_str_get(r.byte(i));
}

using describe = std::string (*)(const record_data& r);

// Which data lengths a type's text needs: min to max, or exactly `also`.
struct log_type_row {
    // Both limits are inclusive.
    std::size_t min_length;
    std::size_t max_length;
    std::size_t also = any_length;
    describe text;

    // The row {27, 27, 35} takes 27 or 35 bytes but refuses the lengths between. This check is
    // what keeps the text function's fixed offsets inside the data.
    bool accepts(std::size_t length) const
    {
        return (length >= min_length && length <= max_length) || length == also;
    }
};

// The braces fill the members in declaration order, so reordering log_type_row means changing
// these helpers and the row written out in full.
constexpr log_type_row exactly(std::size_t length, describe text) { return {length, length, any_length, text}; }
// For types whose text reads only the first bytes; longer data is accepted and its extra bytes are
// ignored unless the text function checks the size.
constexpr log_type_row at_least(std::size_t length, describe text) { return {length, any_length, any_length, text}; }
// For fixed sentences, which read no data and so suit any length, including 0.
constexpr log_type_row any(describe text) { return at_least(0, text); }

// Reads the 27-byte form. The labels do not follow byte order: the value at 15 is printed last,
// after those at 19 and 23.
std::string clock_update_short(const record_data& r)
{
    return "Clock updates:" + r.u16(0) + ", cmck: " + r.u32(2) + ", sr: " + r.d(6) + ", sck: " + r.u32(7) +
           ", csck: " + r.u32(11) + ", cd: " + r.u32(19) + ", ce: " + r.i32(23) + ", ad: " + r.u32(15);
}

// The 35-byte form keeps the 27-byte layout and appends two signed values at 27 and 31. Several
// labels differ from the short form for the same offsets.
std::string clock_update_long(const record_data& r)
{
    return "Clock updates:" + r.u16(0) + ", mc: " + r.i32(31) + ", cmc: " + r.u32(2) + ", ocmt: " + r.i32(27) +
           ", sr: " + r.d(6) + ", sc: " + r.u32(7) + ", csc: " + r.u32(11) + ", mcd: " + r.u32(19) +
           ", rd: " + r.i32(23) + ", ad: " + r.u32(15);
}

// Indexed directly by the record's type byte, so each row's position is its type number and a new
// row must go where log_types.h numbers it. Too few rows would still compile: the remainder would
// be zero-filled, with a null text function that accepts empty data.
const std::array<log_type_row, log_type_count> log_type_table{{
    // LOG_TYPE_DROPPED
    exactly(1, [](const record_data& r) { return "Logging system dropped: " + r.d(0) + " entries"; }),
    // LOG_TYPE_UPTIME_INIT
    exactly(9,
            [](const record_data& r) {
                // The nine bytes are one for the unit type, two for the version, four for the
                // serial and two for the reset cause.
                return "Uptime init, unit type: " + comms_constants::comms_get_unit_type_str(r.byte(0)) +
                       ", version: " + r.u16(1) + ", serial: " + r.u32(3) +
                       ", reset_cause_str: " + comms_constants::comms_reset_cause_str(r.u16_value(7));
            }),
    // LOG_TYPE_UPTIME
    exactly(5,
            [](const record_data& r) {
                return "Uptime minutes: " + r.u16(0) + ", ssv: " + r.d(2) + ", sv: " + r.dp1(3);
            }),
    // LOG_TYPE_CUEFIRE_SCHED_ENTRY
    exactly(11,
            [](const record_data& r) {
                // The clock time comes first in the data but last in the text. The manual flag at
                // 4 and the state at 5 are printed in the opposite order.
                return comms_constants::comms_sched_entry_state_str(r.byte(5)) + (r.set(4) ? " Manual" : " Script") +
                       " schedule entry added for cue: " + r.cue(6) + ", occurs at: " + r.u32(7) + " milliseconds" +
                       ", clock_time: " + r.u32(0);
            }),
    // LOG_TYPE_CUEFIRE_SCHED_CLEAR
    any([](const record_data&) { return std::string("Cue schedule entries were cleared"); }),
    // LOG_TYPE_CUEFIRE_SCHED_OFF
    exactly(23,
            [](const record_data& r) {
                // Byte 4, whether the cue was turned off, is printed near the end and not between
                // bytes 3 and 5. Seven single bytes, three 32-bit values and two 16-bit fields
                // make up the 23.
                return "OFF " + r.manual_or_script(0) + " schedule entry was actioned for cue: " + r.cue(1) +
                       ", ei: " + r.d(2) + ", is_on: " + r.d(3) + ", adaptive_limit: " + r.d(5) +
                       ", adaptive_load: " + r.d(6) + ", clock_time: " + r.u32(7) +
                       ", adaptive_discretion: " + r.u32(11) + ", entry_time: " + r.u32(15) +
                       ", Cue was turned off: " + r.d(4) + ", cue states: " + r.hex16(19) + ", av: " + r.dp1(21);
            }),
    // LOG_TYPE_CUEFIRE_ADAPTIVE_UPDATE
    exactly(2,
            [](const record_data& r) {
                // The capacity in byte 1 is shown only when the mode is enabled.
                return "Adaptive firing mode now: " + (r.set(0) ? "ENABLED, Capacity: " + r.d(1) : std::string("DISABLED"));
            }),
    // LOG_TYPE_HUMPRO_WAKE_FAILED
    any([](const record_data&) { return std::string("Radio did not appear to wake: reset."); }),
    // LOG_TYPE_CUEFIRE_SCHED_ON
    exactly(43,
            [](const record_data& r) {
                // The original time is not in the record; it is the adapted time less the
                // discretion. 5000 less 200 gives 4800, and 100 less 300 wraps to 4294967096,
                // because the subtraction is unsigned.
                const std::uint32_t original = r.u32_value(19) - r.u32_value(11);  // modulo 2^32
                // The assigned group masks at 31 and 35 are printed before the enabled masks at 23
                // and 27, so the offsets run out of order here.
                return "ON " + r.manual_or_script(0) + " schedule entry was actioned for cue: " + r.cue(1) +
                       ", ei: " + r.d(2) + ", is_on: " + r.d(3) + ", adaptive_limit: " + r.d(5) +
                       ", adaptive_load: " + r.d(6) + ", clock_time: " + r.u32(7) +
                       ", sched_orig_time: " + std::to_string(original) + ", adaptive_discretion: " + r.u32(11) +
                       ", adaptive_discretion_fwd: " + r.u32(15) + ", adapted_time: " + r.u32(19) +
                       ", Material Assigned groups: " + r.groups(31) + ", Position Assigned groups: " + r.groups(35) +
                       ", Material Enabled groups: " + r.groups(23) + ", Position Enabled groups: " + r.groups(27) +
                       ", Cue was turned on: " + r.d(4) + ", cue states: " + r.hex16(39) + ", av: " + r.dp1(41);
            }),
    // LOG_TYPE_CUE_TEST_RESULT_PARAMS
    exactly(34,
            [](const record_data& r) {
                // Eight values spaced four bytes apart follow the two leading bytes: 2 + 8 * 4 =
                // 34.
                return "cue_tests_performed: " + r.d(0) + ", adsv: " + r.d(1) + ", sv: " + r.dp3(2) +
                       ", lo: " + r.dp3(6) + ", ho: " + r.dp3(10) + ", m_off_t: " + r.dp3(14) +
                       ", m_on_t: " + r.dp3(18) + ", m_all_o_s: " + r.dp3(22) + ", csg: " + r.dp3(26) +
                       ", lr: " + r.dp3(30);
            }),
    // LOG_TYPE_CUEFIRE_SCRIPT_START
    exactly(4, [](const record_data& r) { return "Script firing started with clock: " + r.u32(0); }),
    // LOG_TYPE_CUEFIRE_SCRIPT_STOP
    exactly(5,
            [](const record_data& r) {
                // The running flag is byte 0 and the clock starts at byte 1, although the text
                // gives the clock first.
                return "Script firing stopped with clock at: " + r.u32(1) + ", was running: " + r.d(0);
            }),
    // LOG_TYPE_CUEFIRE_DISARMED
    exactly(5,
            [](const record_data& r) { return "became disarmed with clock at: " + r.u32(1) + ", was armed: " + r.d(0); }),
    // LOG_TYPE_CUEFIRE_ARMED
    exactly(14,
            [](const record_data& r) {
                // Capacity is byte 0 and the enabled flag byte 1, the reverse of the printed
                // order.
                return "Went armed with clock: " + r.u32(2) + ", adaptive firing enabled: " + r.d(1) +
                       ", adaptive firing capacity: " + r.d(0) + ", adaptive firing material groups: " + r.groups(6) +
                       ", adaptive firing position groups: " + r.groups(10);
            }),
    // LOG_TYPE_LOAD_TEST_RESULTS
    exactly(33,
            [](const record_data& r) {
                // The battery amps are the last value in the data, at 29, but are printed right
                // after the test count.
                return "Load test result, performed: " + r.d(0) + ", battery amps: " + r.dp3(29) + ", vu: " + r.dp3(1) +
                       ", vl: " + r.dp3(5) + ", vd: " + r.dp3(9) + ", a: " + r.dp3(13) + ", rl: " + r.dp3(17) +
                       ", if: " + r.dp3(21) + ", rb: " + r.dp3(25);
            }),
    // LOG_TYPE_CUE_TEST_RESULTS
    exactly(29,
            [](const record_data& r) {
                // Byte 26 is printed twice, once as the raw number and once as its word, so
                // unusual flag bits remain visible: 2 gives "f: 2, result: High".
                return "cue_tests_performed: " + r.d(0) + ", cue test result for: " + r.d(1) + ", m_off: " + r.dp3(2) +
                       ", m_on: " + r.dp3(6) + ", cv: " + r.dp3(10) + ", vrefv: " + r.dp3(14) + ", it: " + r.dp3(18) +
                       ", if: " + r.dp3(22) + ", f: " + r.d(26) + ", result: " + cue_test_result_word(r.byte(26)) +
                       ", ohms: " + r.dp1(27);
            }),
    // LOG_TYPE_BATTERY_TEST_RESULTS
    at_least(10,
             [](const record_data& r) {
                 // Ten bytes cover everything read here, the last being the supply volts starting
                 // at 6.
                 std::string text = "Battery test count: " + r.d(0) + ", result: " + battery_result(r, 1) +
                                    ", type: " + comms_constants::battery_type_str_get(r.byte(2)) + ", adsv: " + r.d(3) +
                                    ", load_test_performed: " + r.d(4) + ", supply_volts: " + r.dp3(6) +
                                    ", load_test_amps: " + r.d(5);
                 // The two separate results occupy bytes 10 and 11, so they are added only when
                 // both are present; a record of 10 or 11 bytes gets the shorter text.
                 if (r.size() >= 12) {
                     text += ", load_test_result: " + battery_result(r, 10) + ", voltage_result: " + battery_result(r, 11);
                 }
                 return text;
             }),
    // LOG_TYPE_HUMPRO_INIT_TIMEOUT
    any([](const record_data&) { return std::string("Radio chipset initialisation timed out."); }),
    // LOG_TYPE_HUMPRO_RESET
    any([](const record_data&) { return std::string("Radio chipset reset."); }),
    // LOG_TYPE_HUMPRO_OERR
    any([](const record_data&) { return std::string("Radio chipset: Overflow."); }),
    // LOG_TYPE_HUMPRO_FERR
    any([](const record_data&) { return std::string("Radio chipset: Framing error."); }),
    // LOG_TYPE_HUMPRO_RX_BUFFER_OERR
    exactly(1,
            [](const record_data& r) {
                // The std::string wrapper is needed because two character pointers cannot be added
                // with +.
                return std::string("Radio chipset: ") + (r.set(0) ? "Data overflow" : "Command overflow");
            }),
    // LOG_TYPE_HUMPRO_RX_IDLE
    any([](const record_data&) { return std::string("Radio chipset: RX idle/clear."); }),
    // LOG_TYPE_HUMPRO_TX_RETRY
    exactly(2,
            [](const record_data& r) {
                // The id is byte 1 and the remaining retries are byte 0.
                return "Radio chipset: TX retry for id: " + r.d(1) + ", retries remain: " + r.d(0);
            }),
    // LOG_TYPE_HUMPRO_RX_UNEXPECTED_TAG
    exactly(1, [](const record_data& r) { return "Radio chipset: unexpected tag: " + r.hex8_upper(0); }),
    // LOG_TYPE_APP_COMMS_RX_BAD_LEN
    any([](const record_data&) { return std::string("Comms: rx bad length"); }),
    // LOG_TYPE_UNIT_COMMS_RX_BAD_CRC
    any([](const record_data&) { return std::string("Comms: rx bad crc"); }),
    // LOG_TYPE_HUMPRO_CONTROL_TX_TIMED_OUT
    exactly(1, [](const record_data& r) { return "Radio chipset: control tx timeout: " + r.d(0); }),
    // LOG_TYPE_HUMPRO_CONTROL_TX_NACK
    exactly(1, [](const record_data& r) { return "Radio chipset: control tx nack: " + r.d(0); }),
    // LOG_TYPE_HUMPRO_CONTROL_RADIO_INIT_COMPLETE
    any([](const record_data&) { return std::string("Radio chipset: Initialisation complete."); }),
    // LOG_TYPE_APP_COMMS_TX_TOO_LARGE
    any([](const record_data&) { return std::string("Transmit buffer too large"); }),
    // LOG_TYPE_APP_ARMED_REMOTELY
    any([](const record_data&) { return std::string("UNIT ARMED REMOTELY"); }),
    // LOG_TYPE_APP_ARMED_LOCALLY
    any([](const record_data&) { return std::string("UNIT ARMED LOCALLY"); }),
    // LOG_TYPE_APP_DISARMED_MANUALLY
    any([](const record_data&) { return std::string("UNIT DISARMED MANUALLY"); }),
    // LOG_TYPE_APP_DISARMED_AUTOMATICALLY
    any([](const record_data&) { return std::string("UNIT DISARMED AUTOMATICALLY"); }),
    // LOG_TYPE_HUMPRO_CONTROL_JOIN_BEGIN
    any([](const record_data&) { return std::string("Unit JOIN operation begins."); }),
    // LOG_TYPE_HUMPRO_CONTROL_JOIN_ABORT
    exactly(1, [](const record_data& r) { return comms_constants::join_abort_reason_str_get(r.byte(0)); }),
    // LOG_TYPE_HUMPRO_CONTROL_JOIN_RESULT
    exactly(1,
            [](const record_data& r) {
                return "Unit JOIN result: " + comms_constants::join_result_str_get(r.byte(0)).state_text;
            }),
    // LOG_TYPE_APP_ARM_UNLOCK_KEYSW
    exactly(2,
            [](const record_data& r) {
                return std::string("ARM Unlock Key switch change: ") + (r.set(0) ? "UNLOCKED" : "LOCKED") +
                       ", changes: " + r.d(1);
            }),
    // LOG_TYPE_HUMPRO_CONTROL_KEY_WRITE_RESULT
    exactly(2,
            [](const record_data& r) { return "Radio security key write, id: " + r.d(0) + ", result: " + r.d(1); }),
    // LOG_TYPE_CUEFIRE_GROUP_ASSIGNMENT_UPDATE
    exactly(9,
            [](const record_data& r) {
                return "Group update, type: " + r.d(0) + ", material_assignments: " + r.groups(1) +
                       ", position_assignments: " + r.groups(5);
            }),
    // LOG_TYPE_CUEFIRE_SCHED_OLD_REMOVE
    exactly(11,
            [](const record_data& r) {
                // Unlike the on and off entries, this layout has its clock time at 3 and adapted
                // time at 7, directly after the three single bytes.
                return "OLD " + r.manual_or_script(0) + " schedule entry was dropped when going armed for cue: " +
                       r.cue(1) + ", ei: " + r.d(2) + ", clock_time: " + r.u32(3) + ", adapted_time: " + r.u32(7);
            }),
    // LOG_TYPE_CUEFIRE_CLOCK_UPDATE
    log_type_row{27, 27, 35, [](const record_data& r) { return r.size() == 27 ? clock_update_short(r) : clock_update_long(r); }},
    // LOG_TYPE_APP_PASSWORD_CHANGED
    at_least(1,
             [](const record_data& r) {
                 // Nonzero means the change was refused; 0 means it was made.
                 return std::string("Password change attempted, result: ") +
                        (r.set(0) ? "Password not changed / existing password mismatch" : "Password changed");
             }),
    // LOG_TYPE_APP_ARM_UNLOCK_CHANGED
    at_least(3,
             [](const record_data& r) {
                 // As with the password change, 0 in byte 0 means success. The settings before and
                 // after are printed in either case.
                 return std::string("ARM Unlock setting changed, result: ") +
                        (r.set(0) ? "Password mismatch" : "Setting changed") + ", Before: " + r.d(1) +
                        ", After: " + r.d(2);
             }),
}};

// Also reached when a known type arrives with a data length its row refuses; the text then gives
// the type's name. A type outside the table is shown by its number.
std::string unhandled_text(std::uint8_t type)
{
    const std::string name = type < log_type_count ? std::string(log_type_names[type]) : std::to_string(type);
    return "Unhandled log type: " + name + ", update your application.";
}

}  // namespace

// Works on the unescaped record without checking its CRC. For example, a type byte of 0 selects
// the first row; with ticks 00 00 03 E8 and a single data byte 07, the 13-byte record becomes
// "1000:Logging system dropped: 7 entries".
std::string unit_log::log_decode_description(std::string_view base64_data)
{
    const auto record = base64::decode(base64_data);
    // Text that is not valid Base64 and a record under 12 bytes both give an empty description,
    // without even the ticks.
    if (!record || record->size() < record_overhead) {
        return {};
    }
    const std::span<const std::uint8_t> bytes(*record);
    const std::uint8_t type = bytes[at_type];
    const std::uint32_t ticks = comms_constants::comms_data_read_u32be(bytes, at_ticks);
    // The data length comes from the record's real size, not from its length byte, so the view
    // stays inside the decoded bytes. 13 bytes leave one data byte, and the two CRC bytes are left
    // out.
    const record_data data(bytes.subspan(at_data, bytes.size() - record_overhead));

    std::string description;
    // Only saves reallocations; a longer description still grows as needed.
    description.reserve(description_capacity);
    description += std::to_string(ticks);
    description += ':';
    // The order matters: the range test guards the table lookup, and the length test guards the
    // reads made by the text function.
    if (type < log_type_count && log_type_table[type].accepts(data.size())) {
        description += log_type_table[type].text(data);
    } else {
        description += unhandled_text(type);
    }
    return description;
}

}  // namespace Skorvan
