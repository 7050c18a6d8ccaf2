// Manual firing commands: the tokens, the parser with its error positions, remaps and merging,
// the firing pulse box and the broadcast payload with its lead.
#include "firing/manual_firing_command.h"
#include "firing/manual_firing_command_token.h"
#include "model/number_formatter.h"

#include "support/cue_remaps.h"
#include "wire_fields.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::sched_entry_fields;
using testing::wire_fields;
using entry = manual_firing_command_entry;
using remap_list = testing::cue_remap_list;
// Arguments run source address, source cue, target address, target cue, all 0-based: remap(0, 0,
// 1, 4) sends what the operator types as 1.1 to address 1, mask 0x0010.
constexpr auto remap = testing::make_cue_remap;

// A unit at firing address 1 (0-based 0) and one at 2 (0-based 1).
const std::vector<std::uint16_t> known{0, 1};

// The set of known units is fixed, so a typed address of 3 or more is refused unless a remap test
// says otherwise. The defaults give FIRE with 50 ms, the pulse that the expected entries below
// repeat.
manual_firing_command parse(std::string_view text, const remap_list& remaps = {},
                            comms_cuefire_actions action = CUEFIRE_ACTION_FIRE, std::uint16_t pulse = 50)
{
    return parse_manual_firing_command(text, action, pulse, known, remaps);
}

// Positional shorthand for an expected token. The order is error, star, plus, dot, value, then the
// number and the count of characters used, and the five flags are easy to swap because they share
// one type.
manual_firing_command_token token(bool error, bool star, bool plus, bool dot, bool value, std::int32_t v, std::int32_t used)
{
    return {error, star, plus, dot, value, v, used};
}

TEST(manual_firing_command_token_test, reads_one_token_with_the_blanks_before_it)
{
    struct row {
        std::u32string text;
        manual_firing_command_token expected;
    };
    // The last number counts the leading blanks plus the token itself, in characters. "12.3" stops
    // before the dot, so it yields 12 with 2 used. An error also consumes the character that
    // caused it ("12*" uses 3) and leaves the value 0. 2147483647 is the largest number a token
    // can hold; one more is an error that still consumes all 10 digits. Blanks alone set no flag
    // at all, which keeps the end of the text distinct from an error.
    const row rows[] = {
        {U"*.1", token(false, true, false, false, false, 0, 1)},
        {U"  +", token(false, false, true, false, false, 0, 3)},
        {U"\u00A0.", token(false, false, false, true, false, 0, 2)},
        {U"12.3", token(false, false, false, false, true, 12, 2)},
        {U" 7+", token(false, false, false, false, true, 7, 2)},
        {U"256 .", token(false, false, false, false, true, 256, 3)},
        {U"2147483647", token(false, false, false, false, true, 2147483647, 10)},
        {U"2147483648", token(true, false, false, false, false, 0, 10)},
        {U"12*", token(true, false, false, false, false, 0, 3)},
        {U"1a", token(true, false, false, false, false, 0, 2)},
        {U"x", token(true, false, false, false, false, 0, 1)},
        {U"   ", token(false, false, false, false, false, 0, 3)},
        {U"", token(false, false, false, false, false, 0, 0)},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(firing_command_string_token_read(rows[i].text), rows[i].expected);
    }
}

TEST(manual_firing_command_test, commands_and_their_error_positions)
{
    struct row {
        std::string text;
        bool success;
        std::int32_t position;
        std::vector<entry> entries;
    };
    // Expected addresses are 0-based and cue n is bit n - 1 of the mask, so typed 2.3 becomes
    // fire(1, 0x0004).
    const auto fire = [](std::uint16_t address, std::uint16_t cues) { return entry{address, cues, CUEFIRE_ACTION_FIRE, 0, 50}; };
    // A success reports the length of the text as its position, and a refusal reports the 0-based
    // character where it failed, so "1.16." fails at 4, its last dot. When the text simply ends
    // too early, the position is the last character ("1." gives 1), or 0 for empty text. Each
    // trailing dot adds the next cue: "1.1..." covers cues 1 to 4, mask 0x000F. A trailing "+" is
    // accepted, a trailing blank is not. Address "*" becomes 0x3FF, and cues for one address merge
    // into its first entry.
    const std::vector<row> rows{
        {"1.1", true, 3, {fire(0, 0x0001)}},
        {"1.1...", true, 6, {fire(0, 0x000F)}},
        {"1.16.", false, 4, {}},
        {"1.16.+2.1", false, 4, {}},
        {"2.*", true, 3, {fire(1, 0xFFFF)}},
        {"2.*.1", false, 3, {}},
        {"*.3", true, 3, {fire(0x3FF, 0x0004)}},
        {"1.1+1.2", true, 7, {fire(0, 0x0003)}},
        {"1.1+2.1", true, 7, {fire(0, 0x0001), fire(1, 0x0001)}},
        {"2.1+1.1+2.2", true, 11, {fire(1, 0x0003), fire(0, 0x0001)}},
        {"1.1+", true, 4, {fire(0, 0x0001)}},
        {"1.", false, 1, {}},
        {"1", false, 0, {}},
        {"", false, 0, {}},
        {"+", false, 0, {}},
        {"   ", false, 0, {}},
        {" 1 . 1 + 2 . 3", true, 14, {fire(0, 0x0001), fire(1, 0x0004)}},
        {"1.1 ", false, 3, {}},
        {"3.1", false, 0, {}},
        {"257.1", false, 0, {}},
        {"0.1", false, 0, {}},
        {"1.17", false, 2, {}},
        {"1.0", false, 2, {}},
        {"12*", false, 0, {}},
        {"1.1++2.1", false, 4, {}},
        {"99999999999.1", false, 0, {}},
        {"1.\xC2\xA0" "1", true, 4, {fire(0, 0x0001)}},  // a no-break space counts as one character
        {"1.1\xE3\x80\x80", false, 3, {}},             // so does an ideographic space at the end
        {"1.\xC3\xA9", false, 2, {}},
        {"1.\xFF", false, 2, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("\"" + r.text + "\"");
        const auto command = parse(r.text);
        EXPECT_EQ(command.success, r.success);
        EXPECT_EQ(command.error_position, r.position);
        EXPECT_EQ(command.manual_firing_entries, r.entries);
    }
}

// The operator reads why a command was refused beside the box, next to the marked position.
TEST(manual_firing_command_test, a_refused_command_says_why)
{
    struct row {
        std::string text;
        std::int32_t position;
        std::string why;
    };
    // Addresses and cues in the messages are the 1-based numbers the operator typed. The range is
    // judged separately from whether a unit exists: 257 is out of range, while 3 is in range but
    // absent from the known list. The position does not tell the causes apart, since several rows
    // share position 0, so the text has to.
    const std::vector<row> rows{
        {"", 0, "the command is empty"},
        {"3.1", 0, "no firing unit has firing address 3"},
        {"257.1", 0, "firing address 257 is not 1 to 256"},
        {"+", 0, "expected a firing address (1 to 256, or * for every unit)"},
        {"1+", 1, "expected \".\" after the firing address"},
        {"1", 0, "the command ends before \".\" and a cue"},
        {"1.", 1, "the command ends before its cue"},
        {"1.17", 2, "cue 17 is not 1 to 16"},
        {"1.+", 2, "expected a cue (1 to 16, or * for all)"},
        {"1.16.", 4, "there is no cue after cue 16"},
        {"1.1 2", 3, "expected \".\" for the next cue or \"+\" for the next firing address"},
        {"2.*.1", 3, "only \"+\" may follow the cues \"*\""},
        {"1.1 ", 3, "a blank ends the command"},
        {"12*", 0, "\"*\" cannot follow a number"},
        {"1.x", 2, "\"x\" is not part of a command"},
        {"1.\xC3\xA9", 2, "\"\xC3\xA9\" is not part of a command"},
        {"99999999999.1", 0, "the number is too large"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("\"" + r.text + "\"");
        const auto command = parse(r.text);
        EXPECT_FALSE(command.success);
        EXPECT_EQ(command.error_position, r.position);
        EXPECT_EQ(command.error, r.why);
    }
    // An accepted command leaves the message empty, so text left beside the box always belongs to
    // a refusal.
    EXPECT_EQ(parse("1.1+2.1").error, "");
    EXPECT_EQ(parse("1.1", {remap(0, 0, 300, 0)}).error, "the cue's remap leads to no firing unit cue");
}

TEST(manual_firing_command_test, remaps_move_cues_to_their_targets_and_merge_in_first_added_order)
{
    // Typed 1.1 now means address 1, bit 4; address 0 keeps its other cues.
    const remap_list remaps{remap(0, 0, 1, 4)};
    EXPECT_EQ(parse("1.1", remaps).manual_firing_entries, (std::vector<entry>{{1, 0x0010, CUEFIRE_ACTION_FIRE, 0, 50}}));
    // "1.1." is cues 1 and 2 of the first unit. Cue 1 moves to address 1 as 0x0010 and cue 2 stays
    // on address 0 as 0x0002. Typed 2.1 then adds 0x0001 to the entry already there, giving
    // 0x0011. Address 1 comes first because the moved cue was added first, not because it was
    // typed first.
    EXPECT_EQ(parse("1.1.+2.1", remaps).manual_firing_entries,
              (std::vector<entry>{{1, 0x0011, CUEFIRE_ACTION_FIRE, 0, 50}, {0, 0x0002, CUEFIRE_ACTION_FIRE, 0, 50}}));
    // The parser takes a pulse of 0 for ON and passes action and pulse into the entry as given.
    EXPECT_EQ(parse("1.1", {}, CUEFIRE_ACTION_ON, 0).manual_firing_entries,
              (std::vector<entry>{{0, 0x0001, CUEFIRE_ACTION_ON, 0, 0}}));
}

TEST(manual_firing_command_test, a_remap_to_a_cue_no_unit_has_refuses_the_command)
{
    // The targets sit just outside the ranges: cues run 0 to 15, so 16 and -1 fail, and addresses
    // end at 255, so 256 fails.
    for (const auto& bad : {remap(0, 0, 1, 16), remap(0, 0, 1, -1), remap(0, 0, 256, 0)}) {
        const auto command = parse("2.1+1.1", {bad});
        EXPECT_FALSE(command.success);
        // Position 6 is the cue of the second part, the one being remapped. The valid 2.1 before
        // it is discarded too, so a refused command can't be sent in part.
        EXPECT_EQ(command.error_position, 6);
        EXPECT_TRUE(command.manual_firing_entries.empty());
    }
    std::vector<entry> entries{{1, 0x0001, CUEFIRE_ACTION_FIRE, 0, 50}};
    // Mask 0x0003 asks for cue 0, which has a valid place, and cue 1, whose remap leads to cue 99.
    // The call must check all targets before it changes the caller's list, or cue 0 would remain
    // behind.
    EXPECT_FALSE(manual_firing_command_add_entries(entries, 0, 0x0003, CUEFIRE_ACTION_FIRE, 50, {{remap(0, 1, 0, 99)}}));
    EXPECT_EQ(entries, (std::vector<entry>{{1, 0x0001, CUEFIRE_ACTION_FIRE, 0, 50}}));  // nothing half added
}

TEST(manual_firing_command_test, random_text_never_throws_and_keeps_positions_in_range)
{
    // A fixed seed repeats the same texts on each run with the same standard library, so a failing
    // round can be reproduced.
    std::mt19937 random(20240611);
    // The two bytes of the no-break space are picked independently, so the texts contain whole
    // ones as well as broken UTF-8.
    const std::string alphabet = "0123456789.*+ \t-x\xC2\xA0";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 14)(random);
        for (int i = 0; i < length; ++i) {
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        manual_firing_command command;
        ASSERT_NO_THROW(command = parse(text, {remap(0, 2, 1, 9)}));
        ASSERT_GE(command.error_position, 0);
        // Positions count characters and size() counts bytes. The bound still holds because a
        // character takes at least one byte.
        ASSERT_LE(static_cast<std::size_t>(command.error_position), text.size());
        if (command.success) {
            ASSERT_FALSE(command.manual_firing_entries.empty());
            for (const auto& e : command.manual_firing_entries) {
                EXPECT_NE(e.cues, 0);
                // Known units give 0 or 1 and "*" gives 0x3FF. The remap in use leads to address
                // 1, so it adds no further address.
                EXPECT_TRUE(e.firing_address <= 1 || e.firing_address == 0x3FF) << e.firing_address;
            }
        } else {
            EXPECT_TRUE(command.manual_firing_entries.empty());
        }
    }
}

TEST(manual_firing_command_test, the_pulse_box_gives_milliseconds_or_0_when_invalid)
{
    struct row {
        const char* text;
        std::uint16_t ms;
    };
    // The box holds seconds and the result is whole milliseconds, with 0 doubling as the mark for
    // invalid input. 65.535 is the largest pulse that fits 16 bits; 65.536 is refused rather than
    // wrapped to 0 or cut down. A comma is refused here because the decimal separator in force is
    // a point.
    const row rows[] = {
        {"0.05", 50}, {" 0.05 ", 50}, {"+0.05", 50}, {".05", 50},  {"65.535", 65535}, {"0.001", 1},
        {"70", 0},    {"65.536", 0},  {"0", 0},      {"-0.05", 0}, {"abc", 0},        {"", 0},
        {"0.05s", 0}, {"nan", 0},     {"inf", 0},    {"0,05", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(get_manual_firing_pulse(r.text), r.ms);
    }
    // The formatter is shared by the whole process, so it is put back at the end; otherwise later
    // tests would read numbers with a comma. With the comma set, the point is still accepted.
    const auto before = DataModels::number_formatter::current();
    DataModels::number_formatter::set_current(DataModels::number_formatter(","));
    EXPECT_EQ(get_manual_firing_pulse("0,05"), 50);
    EXPECT_EQ(get_manual_firing_pulse("0.05"), 50);
    DataModels::number_formatter::set_current(before);
}

TEST(manual_firing_command_test, the_broadcast_payload_leads_the_manual_clock)
{
    // The payload time is the clock plus the lead, cut to whole milliseconds: 10.0 + 0.0609375 s
    // is 10060.9375 ms, sent as 10060, or 0000274C. The final 0032 is the 50 ms pulse.
    const auto one = manual_firing_payload_build(parse("1.1").manual_firing_entries, 10.0);
    EXPECT_DOUBLE_EQ(one.lead_seconds, 0.0609375);
    EXPECT_EQ(one.time_ms, 10060U);
    EXPECT_EQ(wire_fields(one.payload, sched_entry_fields), "01 0000 0001 0000274C 00 0000 0032");

    // A second entry lengthens the lead by 0.0109375 s, and both entries carry the same time:
    // 5071.875 ms is cut to 5071, or 000013CF. Each entry takes 14 bytes, hence 28.
    const auto two = manual_firing_payload_build(parse("1.1+2.1").manual_firing_entries, 5.0);
    EXPECT_DOUBLE_EQ(two.lead_seconds, 0.071875);
    EXPECT_EQ(wire_fields(two.payload, sched_entry_fields),
              "01 0000 0001 000013CF 00 0000 0032 01 0001 0001 000013CF 00 0000 0032");
    EXPECT_EQ(two.payload.size(), 28U);

    // Every unit and all cues fit in one entry, 03FF with FFFF. With the clock at 0 the time is
    // the lead alone, 60 ms or 3C.
    const auto off = manual_firing_payload_build(parse("*.*", {}, CUEFIRE_ACTION_OFF, 0).manual_firing_entries, 0.0);
    EXPECT_EQ(wire_fields(off.payload, sched_entry_fields), "01 03FF FFFF 0000003C 02 0000 0000");
    // 4294967.295 s is exactly the largest 32-bit millisecond count, so adding the lead overflows.
    // The build throws instead of wrapping round to a time near zero.
    EXPECT_THROW(manual_firing_payload_build(parse("1.1").manual_firing_entries, 4294967.295), std::out_of_range);
}

}  // namespace
}  // namespace Skorvan
