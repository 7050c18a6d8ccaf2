/*
 * Reads and writes the big-endian fields of the unit protocols and turns their codes into display
 * text. The field helpers check the range before they touch the buffer and throw std::out_of_range
 * when a field does not fit, while values too large for a field are clamped and logged.
 * Fixed-point fields go through to_fixed_point and then the integer writers, and the readers undo
 * this by restoring the sign and dividing. The text functions give a fallback text for unknown
 * codes rather than fail.
 */
#include "devices/comms_constants.h"

#include "model/debug_log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Skorvan {

namespace {

// Scaling error larger than this (relative to the scaled value) is real; smaller is the binary
// representation of a decimal such as 1.001, which must still give 1001 thousandths.
constexpr double fixed_point_relative_epsilon = 1e-12;
// The lower bound of the tolerance. The relative part takes over only once the scaled value passes
// 1000, as 1000 x 1e-12 is 1e-9.
constexpr double fixed_point_absolute_epsilon = 1e-9;

// Clamped fixed-point values and cut texts are reported here; the helpers are static and get no
// log of their own.
const debug_log& helper_log()
{
    // Built on first use and shared by all later calls; the language makes this initialisation
    // thread-safe.
    static const debug_log log;
    return log;
}

void check_range(std::size_t buffer_size, std::size_t offset, std::size_t length, const char* what)
{
    // Written as a subtraction so that a huge offset plus length cannot wrap around and pass; the
    // first test keeps the subtraction itself from wrapping. In a buffer of 10, offset 8 with
    // length 2 fits, while offset 9 leaves 1 byte and throws.
    if (offset > buffer_size || length > buffer_size - offset) {
        throw std::out_of_range(std::string(what) + ": offset " + std::to_string(offset) + " + " +
                                std::to_string(length) + " outside a buffer of " + std::to_string(buffer_size));
    }
}

// value x scale truncated toward zero, clamped to [min, max]. The scaled value is first nudged
// away from zero by its representation error, so a calibration value typed with three decimals
// reaches the unit with all three (1.001 is 1001 thousandths, not 1000), while a true fraction
// of the last unit is still cut (1.0005 is 1000).
std::int64_t to_fixed_point(double value, double scale, std::int64_t min, std::int64_t max, const char* what)
{
    const double scaled = value * scale;
    // Has to come first: NaN makes both limit comparisons below false, and converting it to an
    // integer is undefined.
    if (std::isnan(scaled)) {
        helper_log().log(std::string(what) + ": not a number, written as 0");
        return 0;
    }
    const double epsilon = std::max(fixed_point_absolute_epsilon, std::abs(scaled) * fixed_point_relative_epsilon);
    // copysign pushes in the direction of the value's own sign, so -1.001 becomes -1001 just as
    // 1.001 becomes 1001.
    const double nudged = std::trunc(scaled + std::copysign(epsilon, scaled));
    // The limits apply after truncation, so a fraction beyond the last unit is not reported:
    // 3276.79 in tenths is 32767.9, cut to 32767, which fits a 16-bit field. 4000.0 gives 40000
    // and is clamped to 32767. Infinities end up here too.
    if (nudged < static_cast<double>(min) || nudged > static_cast<double>(max)) {
        helper_log().log(std::string(what) + ": " + std::to_string(value) + " outside the field, clamped");
        return nudged < 0 ? min : max;
    }
    return static_cast<std::int64_t>(nudged);
}

std::string decimal(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// Like the other writers, returns the offset just past its field, so calls can be chained.
std::size_t comms_constants::comms_data_write_byte(std::span<std::uint8_t> buffer, std::size_t offset, std::uint8_t value)
{
    check_range(buffer.size(), offset, 1, "comms_data_write_byte");
    buffer[offset] = value;
    return offset + 1;
}

std::size_t comms_constants::comms_data_write_u16be(std::span<std::uint8_t> buffer, std::size_t offset, std::uint16_t value)
{
    check_range(buffer.size(), offset, 2, "comms_data_write_u16be");
    // High byte first: 0x1234 is stored as 12 34. The cast in the next line drops the upper bits.
    buffer[offset] = static_cast<std::uint8_t>(value >> 8);
    buffer[offset + 1] = static_cast<std::uint8_t>(value);
    return offset + 2;
}

std::size_t comms_constants::comms_data_write_u32be(std::span<std::uint8_t> buffer, std::size_t offset, std::uint32_t value)
{
    check_range(buffer.size(), offset, 4, "comms_data_write_u32be");
    // The shifts are 24, 16, 8 and 0, so 0x01020304 is stored as 01 02 03 04.
    for (std::size_t i = 0; i < 4; ++i) {
        buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
    }
    return offset + 4;
}

std::size_t comms_constants::comms_data_write_1dp(std::span<std::uint8_t> buffer, std::size_t offset, double value)
{
    // Checked here although the integer writer checks again: the exception then names this
    // function, and no clamping is logged for a field that cannot be written.
    check_range(buffer.size(), offset, 2, "comms_data_write_1dp");
    const auto tenths = to_fixed_point(value, 10.0, std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max(), "comms_data_write_1dp");
    // The cast keeps the two's complement bits, so -1.5 becomes -15 and is sent as FF F1.
    return comms_data_write_u16be(buffer, offset, static_cast<std::uint16_t>(tenths));
}

// The same scheme with thousandths in four bytes: -0.25 becomes -250, sent as FF FF FF 06. The
// range ends at 2147483.647.
std::size_t comms_constants::comms_data_write_3dp(std::span<std::uint8_t> buffer, std::size_t offset, double value)
{
    check_range(buffer.size(), offset, 4, "comms_data_write_3dp");
    const auto thousandths = to_fixed_point(value, 1000.0, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), "comms_data_write_3dp");
    return comms_data_write_u32be(buffer, offset, static_cast<std::uint32_t>(thousandths));
}

std::size_t comms_constants::comms_data_write_ascii_string(std::span<std::uint8_t> buffer, std::size_t offset,
                                                           std::string_view text, std::size_t field_length)
{
    check_range(buffer.size(), offset, field_length, "comms_data_write_ascii_string");
    // The last byte of the field is kept as a terminating zero, so a field of 12 holds at most 11
    // characters. A field of length 0 has no room and nothing is written.
    const std::size_t room = field_length == 0 ? 0 : field_length - 1;
    if (text.size() > room) {
        helper_log().log("comms_data_write_ascii_string: text of " + std::to_string(text.size()) +
                         " characters cut to " + std::to_string(room));
    }
    // Clearing the whole field first supplies the terminator and leaves no old bytes behind a
    // shorter text.
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), field_length, std::uint8_t{0});
    std::size_t at = offset;
    for (std::size_t i = 0; i < text.size() && at < offset + room; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // One '?' for each character, however many bytes its UTF-8 form takes.
            if ((c & 0xC0) == 0x80) {
                // A continuation byte (binary 10xxxxxx) adds nothing, because the lead byte before
                // it has already written the '?'. The two bytes C3 A9 thus give a single '?'.
                continue;
            }
            buffer[at++] = '?';
        } else {
            buffer[at++] = c;
        }
    }
    return offset + field_length;
}

std::uint16_t comms_constants::comms_data_read_u16be(std::span<const std::uint8_t> data, std::size_t offset)
{
    check_range(data.size(), offset, 2, "comms_data_read_u16be");
    // The bytes are widened to int before the shift, so the high one is not lost: 12 34 reads as
    // 0x1234.
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

std::uint32_t comms_constants::comms_data_read_u32be(std::span<const std::uint8_t> data, std::size_t offset)
{
    check_range(data.size(), offset, 4, "comms_data_read_u32be");
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | data[offset + i];
    }
    return value;
}

double comms_constants::comms_data_read_1dp(std::span<const std::uint8_t> data, std::size_t offset)
{
    // The cast to a signed type brings the sign back before the division: FF F1 is 0xFFF1, then
    // -15, then -1.5. Without it the result would be 6552.1.
    return static_cast<std::int16_t>(comms_data_read_u16be(data, offset)) / 10.0;
}

double comms_constants::comms_data_read_3dp(std::span<const std::uint8_t> data, std::size_t offset)
{
    // Signed as well: 00 00 03 E9 is 1001 and reads as 1.001.
    return static_cast<std::int32_t>(comms_data_read_u32be(data, offset)) / 1000.0;
}

// Each cue has a three-byte record, one byte of flags and a value in tenths. With base 10 and cue
// index 2 the record starts at 16, with the value at 17 and 18.
cue_test_result comms_constants::comms_data_read_cue_test_result(std::span<const std::uint8_t> data, std::size_t base,
                                                                 std::size_t cue_index)
{
    const std::size_t at = base + 3 * cue_index;
    // Covers the whole record, since the flags byte is indexed directly below.
    check_range(data.size(), at, 3, "comms_data_read_cue_test_result");
    return cue_test_result(static_cast<cue_test_result_flags>(data[at]), comms_data_read_1dp(data, at + 1));
}

comms_constants::comms_join_result comms_constants::join_result_str_get(std::uint8_t code)
{
    struct entry {
        const char* text;
        std::uint32_t colour;
    };
    // The position in the table is the code, so 11 is the time-out. The null entry at 9 holds the
    // place of a code without a text and keeps the later ones in position.
    static constexpr std::array<entry, 19> table{{
        {"Idle", text_colour_black},
        {"New key generated", text_colour_dark_green},
        {"Successfully shared address to unit", text_colour_dark_green},
        {"Successfully shared key and address to unit", text_colour_dark_green},
        {"Successfully obtained key from control unit", text_colour_dark_green},
        {"Successfully obtained address from control unit", text_colour_dark_green},
        {"Successfully obtained key and address from control unit", text_colour_dark_green},
        {"Successfully generated address without a key", text_colour_dark_green},
        {"Successfully generated key without an address", text_colour_dark_green},
        {nullptr, text_colour_red},
        {"Operation cancelled", text_colour_black},
        {"Operation timed out", text_colour_red},
        {"Invalid key and address request", text_colour_red},
        {"Assignment message did not contain key", text_colour_red},
        {"Control unit has no key to offer", text_colour_red},
        {"Control unit has no address to offer", text_colour_red},
        {"Inconsistent network address registers", text_colour_red},
        {"LASTNETAD overflow", text_colour_red},
        {"Key and address change disabled", text_colour_red},
    }};
    // This bit outranks the table: 0x42 reads as in progress, whatever the other bits say.
    if ((code & 0x40U) != 0) {
        return {"Join in progress", text_colour_dark_green};
    }
    // Code 9 and codes from 19 up fail this test and get the unknown text with their number.
    if (code < table.size() && table[code].text != nullptr) {
        return {table[code].text, table[code].colour};
    }
    return {"Unknown code - contact Dornhal: " + decimal(code), text_colour_red};
}

std::string comms_constants::join_abort_reason_str_get(std::uint8_t code)
{
    static constexpr std::array<const char*, 4> table{
        "Join failed: Radio not initialised",
        "Join already in progress.",
        "Join failed: unable to issue join command",
        "Join abort requested",
    };
    return code < table.size() ? table[code] : "UNKNOWN JOIN ABORT REASON CODE";
}

std::string comms_constants::battery_test_result_str_get(std::int32_t result)
{
    static constexpr std::array<const char*, 5> table{"UNAVAILABLE", "BAD", "POOR", "GOOD", "EXCELLENT"};
    // The code is signed, so negative values are ruled out before the cast; -1 would otherwise
    // turn into a huge index.
    return result >= 0 && static_cast<std::size_t>(result) < table.size() ? table[static_cast<std::size_t>(result)]
                                                                           : "UNKNOWN BATTERY RESULT";
}

std::string comms_constants::battery_type_str_get(std::int32_t type)
{
    static constexpr std::array<const char*, 5> table{"12V SLA", "18V PP3", "24V SLA", "36V SLA", "48V SLA"};
    return type >= 0 && static_cast<std::size_t>(type) < table.size() ? table[static_cast<std::size_t>(type)]
                                                                       : "UNKNOWN BATTERY TYPE";
}

std::string comms_constants::comms_sched_entry_state_str(std::uint8_t state)
{
    static constexpr std::array<const char*, 2> table{"OFF", "ON"};
    return state < table.size() ? table[state] : "UNKNOWN SCHED ENTRY STATE: " + decimal(state);
}

std::string comms_constants::comms_get_unit_type_str(std::uint8_t unit_type)
{
    // Indexed by the unit type codes above.
    static constexpr std::array<const char*, 4> table{"QUELLIX", "BRANNOCK", "TERROWIN", "VANTOR"};
    return unit_type < table.size() ? table[unit_type] : "UNKNOWN UNIT TYPE: " + decimal(unit_type);
}

std::string comms_constants::comms_cue_name_get(std::uint32_t cue_number)
{
    constexpr std::uint32_t cues_per_unit = 16;
    // Cue numbers count from 0 but are shown from 1: 0 gives "1" and 15 gives "16". From 16 on the
    // text shows the raw number, without the added one.
    return cue_number < cues_per_unit ? decimal(cue_number + 1) : "UNKNOWN CUE NUMBER: " + decimal(cue_number);
}

std::string comms_constants::groups_enabled_str_get(std::uint32_t group_mask)
{
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string text(alphabet.size(), '_');
    // Bit i decides character i, so the text is always 32 characters long. A mask of 0x401 has
    // bits 0 and 10 set and shows '0' in the first place, 'A' in the eleventh and '_' elsewhere.
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        if ((group_mask >> i) & 1U) {
            text[i] = alphabet[i];
        }
    }
    return text;
}

std::string comms_constants::comms_reset_cause_str(std::uint16_t reset_cause)
{
    struct entry {
        std::uint16_t bit;
        const char* text;
    };
    static constexpr std::array<entry, 8> table{{
        {0x8000, "[A Trap Conflict Reset has occurred]"},
        {0x4000, "[Illegal Opcode or Uninitialized W Access Reset Flag]"},
        {0x0200, "[Configuration Mismatch Reset]"},
        {0x0080, "[A Master Clear (pin) Reset has occurred]"},
        {0x0040, "[A software reset was performed]"},
        {0x0010, "[Watchdog timeout]"},
        {0x0002, "[Brownout]"},
        {0x0001, "[Power cycle]"},
    }};
    // Eight hex digits and the terminating zero. The cause has 16 bits, so the first four digits
    // are always 0.
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08X", static_cast<unsigned>(reset_cause));
    std::string text(digits.data());
    // Several causes can be set at once, and their texts are appended in table order: 0x0003 gives
    // "00000003[Brownout][Power cycle]". A bit without an entry shows only in the digits.
    for (const auto& [bit, bit_text] : table) {
        if ((reset_cause & bit) != 0) {
            text += bit_text;
        }
    }
    return text;
}

std::string comms_constants::comms_packet_type_name(comms_packet_types packet_type)
{
    // The position is the numeric value of the packet type, so the order must follow the enum; a
    // name inserted in the middle would shift all those after it.
    static constexpr std::array<const char*, 21> names{
        "COMMS_PACKET_TYPE_STATUS_GET",
        "COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL",
        "COMMS_PACKET_TYPE_SCHEDULE_ADD",
        "COMMS_PACKET_TYPE_CUE_TEST_START",
        "COMMS_PACKET_TYPE_LOAD_TEST_START",
        "COMMS_PACKET_TYPE_ARM",
        "COMMS_PACKET_TYPE_DISARM",
        "COMMS_PACKET_TYPE_GROUPS",
        "COMMS_PACKET_TYPE_EEPROM_EXTERNAL_READ",
        "COMMS_PACKET_TYPE_EEPROM_EXTERNAL_WRITE",
        "COMMS_PACKET_TYPE_REPROGRAM",
        "COMMS_PACKET_TYPE_REBOOT",
        "COMMS_PACKET_TYPE_SET_KEY",
        "COMMS_PACKET_TYPE_GET_KEY",
        "COMMS_PACKET_TYPE_JOIN",
        "COMMS_PACKET_TYPE_MASTER_OVERRIDES",
        "COMMS_PACKET_TYPE_EEPROM_EXTERNAL_CRC_REGION",
        "COMMS_PACKET_TYPE_CALIBRATION_GET",
        "COMMS_PACKET_TYPE_CALIBRATION_SET",
        "COMMS_PACKET_TYPE_PASSWORD_SET",
        "COMMS_PACKET_TYPE_ARM_UNLOCK_SET",
    };
    const auto value = static_cast<std::int32_t>(packet_type);
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
        return names[static_cast<std::size_t>(value)];
    }
    // Values below 0 or above 20 have no name and come back as the plain number.
    return std::to_string(value);
}

}  // namespace Skorvan
