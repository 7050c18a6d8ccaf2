/*
 * Pins down the byte formats and text tables of comms_constants by comparing strings: writers run
 * on a small buffer that is shown in hex with the offset they return, while readers and lookups
 * are turned into text directly. A single table of named lambdas drives those checks, so a new
 * case is one more row. Two further tests cover what text cannot show, namely that a failed access
 * throws and leaves the buffer untouched, and that setters announce a value only when it changes.
 */
#include "devices/comms_constants.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using cc = comms_constants;
using bytes = std::vector<std::uint8_t>;

// Two upper-case digits per byte with single spaces between, so {0x00, 0x7B} gives "00 7B". An
// empty buffer gives an empty string.
std::string hex(const bytes& data)
{
    std::string text;
    for (const std::uint8_t b : data) {
        static constexpr char digits[] = "0123456789ABCDEF";
        if (!text.empty()) {
            text += ' ';
        }
        // The high half of the byte comes first: 0x7B >> 4 is 7 and 0x7B & 0xF is 11, which picks
        // 'B'.
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// Runs a writer on a buffer of `size` zero bytes at offset 1 and shows the bytes and the returned
// offset, "00 7B @3".
template <class Writer>
std::string written(std::size_t size, Writer writer)
{
    // The writer is handed only the buffer, so each lambda chooses its own offset. Bytes it does
    // not touch stay 00, which makes a write to the wrong place visible in the result.
    bytes buffer(size);
    const std::size_t end = writer(buffer);
    return hex(buffer) + " @" + std::to_string(end);
}

// Four fixed decimals let a double be compared as text without rounding noise; a raw FF FF FF FF
// read with three decimals shows as "-0.0010".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string join(std::uint8_t code)
{
    // Text and colour are joined into one string so that a row fails if either of them is wrong. A
    // colour outside the three known ones shows as "?" and cannot match an expectation.
    const auto result = cc::join_result_str_get(code);
    const char* colour = result.text_colour == cc::text_colour_black        ? "black"
                         : result.text_colour == cc::text_colour_dark_green ? "dark green"
                         : result.text_colour == cc::text_colour_red        ? "red"
                                                                            : "?";
    return result.state_text + " / " + colour;
}

struct helper_case {
    const char* name;
    // Called only inside the loop, so a mismatch is reported next to the name of its own row.
    std::function<std::string()> actual;
    std::string expected;
};

TEST(comms_constants, helpers_and_text_tables)
{
    // Values are scaled, cut towards zero and clamped: 12.34 becomes 123 (00 7B), -1.55 becomes
    // -15 (FF F1), and 4000.0 would be 40000, so it stops at 32767 (7F FF). 1.001 has no exact
    // double yet must still give 1001 (03 E9), while 1.0005 must give 1000. Set bits of a group
    // mask keep their column, so 5 shows "0", "_", "2". Reset cause C0A0 has four bits set but
    // three texts, so a bit without text appears in the hex digits alone.
    const helper_case cases[] = {
        {"write_1dp 12.34", [] { return written(4, [](auto& b) { return cc::comms_data_write_1dp(b, 1, 12.34); }); },
         "00 00 7B 00 @3"},
        {"write_1dp -1.55", [] { return written(2, [](auto& b) { return cc::comms_data_write_1dp(b, 0, -1.55); }); },
         "FF F1 @2"},
        {"read_1dp of -1.55 written", [] { return number(cc::comms_data_read_1dp(bytes{0xFF, 0xF1}, 0)); }, "-1.5000"},
        {"write_3dp 1.0005 truncates the half", [] { return written(4, [](auto& b) { return cc::comms_data_write_3dp(b, 0, 1.0005); }); },
         "00 00 03 E8 @4"},
        {"write_3dp 1.001 keeps its last digit", [] { return written(4, [](auto& b) { return cc::comms_data_write_3dp(b, 0, 1.001); }); },
         "00 00 03 E9 @4"},
        {"write_3dp -1.001", [] { return written(4, [](auto& b) { return cc::comms_data_write_3dp(b, 0, -1.001); }); },
         "FF FF FC 17 @4"},
        {"write_1dp 0.7", [] { return written(2, [](auto& b) { return cc::comms_data_write_1dp(b, 0, 0.7); }); }, "00 07 @2"},
        {"write_1dp clamps high", [] { return written(2, [](auto& b) { return cc::comms_data_write_1dp(b, 0, 4000.0); }); },
         "7F FF @2"},
        {"write_1dp clamps low", [] { return written(2, [](auto& b) { return cc::comms_data_write_1dp(b, 0, -4000.0); }); },
         "80 00 @2"},
        {"write_3dp clamps high", [] { return written(4, [](auto& b) { return cc::comms_data_write_3dp(b, 0, 3e6); }); },
         "7F FF FF FF @4"},
        {"read_1dp 80 00", [] { return number(cc::comms_data_read_1dp(bytes{0x80, 0x00}, 0)); }, "-3276.8000"},
        {"read_3dp FF FF FF FF", [] { return number(cc::comms_data_read_3dp(bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0)); }, "-0.0010"},
        {"write_u16be", [] { return written(3, [](auto& b) { return cc::comms_data_write_u16be(b, 1, 0x1234); }); }, "00 12 34 @3"},
        {"write_u32be", [] { return written(4, [](auto& b) { return cc::comms_data_write_u32be(b, 0, 0x89ABCDEF); }); },
         "89 AB CD EF @4"},
        {"write_byte", [] { return written(2, [](auto& b) { return cc::comms_data_write_byte(b, 1, 0xA5); }); }, "00 A5 @2"},
        {"read_u16be", [] { return std::to_string(cc::comms_data_read_u16be(bytes{0, 0xFE, 0xDC}, 1)); }, "65244"},
        {"read_u32be", [] { return std::to_string(cc::comms_data_read_u32be(bytes{0x80, 0, 0, 1}, 0)); }, "2147483649"},
        {"ascii ab12 in 17", [] { return written(17, [](auto& b) { return cc::comms_data_write_ascii_string(b, 0, "ab12", 17); }); },
         "61 62 31 32 00 00 00 00 00 00 00 00 00 00 00 00 00 @17"},
        {"ascii outside ASCII", [] { return written(4, [](auto& b) { return cc::comms_data_write_ascii_string(b, 0, "\xC3\xA9z", 4); }); },
         "3F 7A 00 00 @4"},
        {"ascii too long keeps a zero", [] { return written(4, [](auto& b) { return cc::comms_data_write_ascii_string(b, 0, "abcdef", 4); }); },
         "61 62 63 00 @4"},
        {"cue test result 1",
         [] {
             // A record takes three bytes: flags, then the resistance as a big-endian number of
             // tenths. Two leading 9s precede the records, so the offset has to be honoured.
             const bytes status{9, 9, 1, 0x00, 0x7B, 3, 0x01, 0x2C};
             // Record 1 starts at 2 + 1 * 3 = 5, giving flags 3 and 0x012C = 300 tenths, or 30.0
             // ohms. Reading record 0 by mistake would give flags 1 and 12.3 ohms.
             const auto r = cc::comms_data_read_cue_test_result(status, 2, 1);
             return std::to_string(r.flags()) + " " + number(r.ohms());
         },
         "3 30.0000"},
        {"groups 5", [] { return cc::groups_enabled_str_get(5); }, "0_2" + std::string(29, '_')},
        {"groups all", [] { return cc::groups_enabled_str_get(0xFFFFFFFF); }, "0123456789ABCDEFGHIJKLMNOPQRSTUV"},
        {"reset cause 3", [] { return cc::comms_reset_cause_str(3); }, "00000003[Brownout][Power cycle]"},
        {"reset cause 0", [] { return cc::comms_reset_cause_str(0); }, "00000000"},
        {"reset cause C0A0", [] { return cc::comms_reset_cause_str(0xC0A0); },
         "0000C0A0[A Trap Conflict Reset has occurred][Illegal Opcode or Uninitialized W Access Reset Flag]"
         "[A Master Clear (pin) Reset has occurred]"},
        {"join 0x41", [] { return join(0x41); }, "Join in progress / dark green"},
        {"join 9", [] { return join(9); }, "Unknown code - contact Dornhal: 9 / red"},
        {"join 19", [] { return join(19); }, "Unknown code - contact Dornhal: 19 / red"},
        {"join 0", [] { return join(0); }, "Idle / black"},
        {"join 10", [] { return join(10); }, "Operation cancelled / black"},
        {"join 18", [] { return join(18); }, "Key and address change disabled / red"},
        {"join 3", [] { return join(3); }, "Successfully shared key and address to unit / dark green"},
        {"cue name 15", [] { return cc::comms_cue_name_get(15); }, "16"},
        {"cue name 0", [] { return cc::comms_cue_name_get(0); }, "1"},
        {"cue name 16", [] { return cc::comms_cue_name_get(16); }, "UNKNOWN CUE NUMBER: 16"},
        {"abort 3", [] { return cc::join_abort_reason_str_get(3); }, "Join abort requested"},
        {"abort 4", [] { return cc::join_abort_reason_str_get(4); }, "UNKNOWN JOIN ABORT REASON CODE"},
        {"battery result 4", [] { return cc::battery_test_result_str_get(4); }, "EXCELLENT"},
        {"battery result -1", [] { return cc::battery_test_result_str_get(-1); }, "UNKNOWN BATTERY RESULT"},
        {"battery type 1", [] { return cc::battery_type_str_get(1); }, "18V PP3"},
        {"battery type 5", [] { return cc::battery_type_str_get(5); }, "UNKNOWN BATTERY TYPE"},
        {"sched state 1", [] { return cc::comms_sched_entry_state_str(1); }, "ON"},
        {"sched state 2", [] { return cc::comms_sched_entry_state_str(2); }, "UNKNOWN SCHED ENTRY STATE: 2"},
        {"unit type 3", [] { return cc::comms_get_unit_type_str(3); }, "VANTOR"},
        {"unit type 0", [] { return cc::comms_get_unit_type_str(0); }, "QUELLIX"},
        {"unit type 7", [] { return cc::comms_get_unit_type_str(7); }, "UNKNOWN UNIT TYPE: 7"},
        {"packet type name", [] { return cc::comms_packet_type_name(COMMS_PACKET_TYPE_ARM); }, "COMMS_PACKET_TYPE_ARM"},
        {"packet type without name", [] { return cc::comms_packet_type_name(static_cast<comms_packet_types>(99)); }, "99"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(c.actual(), c.expected) << c.name;
    }
}

TEST(comms_constants, out_of_range_access_throws_and_writes_nothing)
{
    // Filled with EE because the calls below write zeros or small values; even a partial write
    // before the throw would change the buffer.
    bytes buffer(5, 0xEE);
    // Offset 2 plus four bytes ends at 6, one past the five bytes available.
    EXPECT_THROW(cc::comms_data_write_u32be(buffer, 2, 0), std::out_of_range);
    EXPECT_THROW(cc::comms_data_write_3dp(buffer, 3, 1.0), std::out_of_range);
    // Here the offset itself lies beyond the end, where an unsigned "size minus offset" would wrap
    // round to a huge number.
    EXPECT_THROW(cc::comms_data_write_u16be(buffer, 6, 0), std::out_of_range);
    // The field width decides, not the text: "ab" would fit, but a field of 5 starting at 1 ends
    // at 6.
    EXPECT_THROW(cc::comms_data_write_ascii_string(buffer, 1, "ab", 5), std::out_of_range);
    EXPECT_EQ(buffer, bytes(5, 0xEE));
    EXPECT_THROW(cc::comms_data_read_u16be(buffer, 4), std::out_of_range);
    // Record 1 from offset 0 covers bytes 3 to 5, so its flags are readable but its last
    // resistance byte is not.
    EXPECT_THROW(cc::comms_data_read_cue_test_result(buffer, 0, 1), std::out_of_range);
    // The boundary that must still work: 1 + 4 is exactly 5, the size of the buffer.
    EXPECT_EQ(cc::comms_data_write_u32be(buffer, 1, 0), 5U);
}

TEST(comms_constants, cue_test_result_announces_only_changes)
{
    cue_test_result result;
    // Declared before the hook, whose lambda holds a reference to it, so it is destroyed after the
    // hook.
    std::vector<std::string> announced;
    auto hook = result.PropertyChanged.subscribe(
        [&](const bindable&, std::string_view name) { announced.emplace_back(name); });
    result.set_flags(CUE_TEST_RESULT_FLAG_OK);
    // Repeats the value just set, which must stay silent; the second set_ohms below does the same
    // for the resistance.
    result.set_flags(CUE_TEST_RESULT_FLAG_OK);
    result.set_ohms(1.5);
    result.set_ohms(1.5);
    EXPECT_EQ(announced, (std::vector<std::string>{"flags", "ohms"}));
}

}  // namespace
}  // namespace Skorvan
