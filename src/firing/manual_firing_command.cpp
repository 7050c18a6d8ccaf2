/*
 * Turns what the operator types into cue fire entries and packs such entries for sending. The
 * parser decodes the text to characters, reads one token at a time and hands each to a small state
 * machine, which adds cues through manual_firing_command_add_entries, where remaps are applied and
 * cues of one unit are merged. The first refused token ends the parse with its character position
 * and a reason, and no entries are returned. The pulse text is read separately and goes into the
 * parse as a number. The payload step takes finished entries and gives them one common fire time.
 */
#include "firing/manual_firing_command.h"

#include "firing/comms_cuefire_sched_entry.h"
#include "firing/manual_firing_command_token.h"
#include "devices/wire_milliseconds.h"
#include "model/number_formatter.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Skorvan {

namespace {

using DataModels::cue_remap_entry;

constexpr std::int32_t cues_per_unit = 16;
constexpr std::uint16_t all_cues = 0xFFFF;
// Radio time of one entry: 14 bytes of 30 bit times at 38400 baud.
constexpr double radio_seconds_per_entry = 14.0 * 30.0 / 38400.0;
constexpr double lead_margin_seconds = 0.05;

// Decodes UTF-8 into characters; a byte that does not start a valid sequence stands for itself
// as U+FFFD, so every position still counts one character per thing the operator sees.
std::u32string decode_utf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1FU) : length == 3 ? (lead & 0x0FU) : (lead & 0x07U);
        // The length test comes first so that the loop below cannot read past the end of a
        // sequence cut short.
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(text[at + i]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3FU);
        }
        out.push_back(valid ? value : U'\uFFFD');
        // A broken sequence gives up only its first byte, so what follows is decoded afresh: C3
        // followed by "1" becomes U+FFFD and then "1", while C3 A9 becomes the single character
        // U+00E9.
        at += valid ? length : 1;
    }
    return out;
}

// Both numbers are 0-based. This tests the range only and does not look at the known firing
// addresses.
bool is_on_some_unit(std::uint16_t firing_address, std::int32_t cue)
{
    return firing_address < comms_constants::firing_addresses_supported && cue >= 0 && cue < cues_per_unit;
}

bool is_known(std::span<const std::uint16_t> known, std::int32_t firing_address)
{
    return std::find(known.begin(), known.end(), firing_address) != known.end();
}

manual_firing_command failure(std::size_t position, std::string why)
{
    // The position counts decoded characters, not bytes of the UTF-8 text.
    return {false, static_cast<std::int32_t>(position), {}, std::move(why)};
}

// The reverse of decode_utf8 for one character, used to quote it in a message: U+20AC becomes E2
// 82 AC.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool is_nothing(const manual_firing_command_token& token)
{
    return !token.error && !token.is_star && !token.is_plus && !token.is_dot && !token.is_value;
}

// Why the token reader refused the front of `rest`: a number too large, or a character no command
// has (the last one the token took).
std::string token_error(std::u32string_view rest, const manual_firing_command_token& token)
{
    // Needs a token that took at least one character; with none, the index would wrap around.
    const char32_t last = rest[static_cast<std::size_t>(token.chars_consumed) - 1];
    if (last >= U'0' && last <= U'9') {
        return "the number is too large";
    }
    if (last == U'*') {
        return "\"*\" cannot follow a number";
    }
    return "\"" + utf8(last) + "\" is not part of a command";
}

constexpr const char* remap_leads_nowhere = "the cue's remap leads to no firing unit cue";

// The parser's state table: each accepted token moves it on; a token its state does not take is
// refused, and so is a cue whose remap leads nowhere.
struct command_parser {
    comms_cuefire_actions action;
    std::uint16_t firing_pulse;
    std::span<const std::uint16_t> known_firing_addresses;
    std::span<const std::shared_ptr<cue_remap_entry>> remaps;
    manual_firing_command_parse_states state = MANUAL_FIRING_COMMAND_PARSE_STATE_FA;
    std::uint16_t address = 0;
    std::int32_t cue = 0;
    std::vector<manual_firing_command_entry> entries;
    std::string refusal;  // why the last token was refused

    bool accept(const manual_firing_command_token& token)
    {
        switch (state) {
        case MANUAL_FIRING_COMMAND_PARSE_STATE_FA:
            return accept_address(token);
        case MANUAL_FIRING_COMMAND_PARSE_STATE_DOT:
            // An accepted token changes the state and a refused one leaves it, with the reason in
            // refusal for the caller to take.
            return token.is_dot ? move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_CUE) : refuse(token, "expected \".\" after the firing address");
        case MANUAL_FIRING_COMMAND_PARSE_STATE_CUE:
            return accept_cue(token);
        case MANUAL_FIRING_COMMAND_PARSE_STATE_MORE_OR_ADD:
            if (token.is_dot) {
                // A further dot fires the cue after the last one and stays in this state, so
                // "1.3.." means cues 3, 4 and 5 of firing address 1. The cue is 0-based here, so
                // 15 is the last.
                return cue + 1 < cues_per_unit ? add_cue(cue + 1) : refuse(token, "there is no cue after cue 16");
            }
            return token.is_plus ? move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_FA)
                                 : refuse(token, "expected \".\" for the next cue or \"+\" for the next firing address");
        case MANUAL_FIRING_COMMAND_PARSE_STATE_ADD:
            return token.is_plus ? move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_FA)
                                 : refuse(token, "only \"+\" may follow the cues \"*\"");
        }
        return false;
    }

    bool accept_address(const manual_firing_command_token& token)
    {
        if (token.is_star) {
            // The star skips the lookup of known addresses, which applies to single units only.
            address = comms_constants::COMMS_ADDRESS_BROADCAST;
            return move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_DOT);
        }
        if (!token.is_value) {
            return refuse(token, "expected a firing address (1 to 256, or * for every unit)");
        }
        if (token.value < 1 || token.value > comms_constants::firing_addresses_supported) {
            return refuse(token, "firing address " + std::to_string(token.value) + " is not 1 to 256");
        }
        if (!is_known(known_firing_addresses, token.value - 1)) {
            return refuse(token, "no firing unit has firing address " + std::to_string(token.value));
        }
        // Typed addresses start at 1 and stored ones at 0, so "1" becomes address 0; the range
        // test above keeps the narrowing cast exact.
        address = static_cast<std::uint16_t>(token.value - 1);
        return move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_DOT);
    }

    bool accept_cue(const manual_firing_command_token& token)
    {
        if (token.is_star) {
            // The star sets all sixteen bits at once and leaves no next cue, so it moves to the
            // state that takes only "+". When a remap fails, the state does not change.
            return add(all_cues) && move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_ADD);
        }
        if (!token.is_value) {
            return refuse(token, "expected a cue (1 to 16, or * for all)");
        }
        if (token.value < 1 || token.value > cues_per_unit) {
            return refuse(token, "cue " + std::to_string(token.value) + " is not 1 to 16");
        }
        return add_cue(token.value - 1) && move_to(MANUAL_FIRING_COMMAND_PARSE_STATE_MORE_OR_ADD);
    }

    bool add_cue(std::int32_t next)
    {
        cue = next;
        // The typed cue 3 arrives as 2 and gives the mask 0x0004.
        return add(static_cast<std::uint16_t>(1U << cue));
    }

    bool add(std::uint16_t mask)
    {
        if (!manual_firing_command_add_entries(entries, address, mask, action, firing_pulse, remaps)) {
            refusal = remap_leads_nowhere;
            return false;
        }
        return true;
    }

    bool move_to(manual_firing_command_parse_states next)
    {
        state = next;
        return true;
    }

    // Blanks up to the end of the text are a token of no kind: every state refuses them alike.
    bool refuse(const manual_firing_command_token& token, std::string why)
    {
        refusal = is_nothing(token) ? "a blank ends the command" : std::move(why);
        return false;
    }
};

}  // namespace

bool manual_firing_command_add_entries(std::vector<manual_firing_command_entry>& entries, std::uint16_t firing_address,
                                       std::uint16_t mask, comms_cuefire_actions action, std::uint16_t firing_pulse,
                                       std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    // Works on a copy and moves it back only at the end, so a remap that leads nowhere leaves the
    // caller's entries as they were, even when earlier bits of the mask had already been added.
    std::vector<manual_firing_command_entry> added = entries;
    for (std::int32_t bit = 0; bit < cues_per_unit; ++bit) {
        if ((mask & (1U << bit)) == 0) {
            continue;
        }
        std::uint16_t address = firing_address;
        std::int32_t cue = bit;
        // The lookup uses the address and cue as typed, and its result is not looked up again.
        // With mask 0x0003 on address 0 and cue 1 remapped to address 4, cue 6, the entries are
        // address 0 with 0x0001 and address 4 with 0x0040.
        if (const auto remap = cue_remap_entry::find_remap_entry(remaps, firing_address, bit)) {
            address = remap->mapped_to_firing_address();
            cue = remap->mapped_to_cue();
            if (!is_on_some_unit(address, cue)) {
                return false;
            }
        }
        const auto cues = static_cast<std::uint16_t>(1U << cue);
        // One entry per address and action keeps the payload short, since radio time grows with
        // the number of entries. The pulse is not compared: a merged cue takes the pulse of the
        // entry it joins.
        const auto same = std::find_if(added.begin(), added.end(), [&](const manual_firing_command_entry& e) {
            return e.firing_address == address && e.action == action;
        });
        if (same != added.end()) {
            same->cues = static_cast<std::uint16_t>(same->cues | cues);
        } else {
            added.push_back({address, cues, action, 0, firing_pulse});
        }
    }
    entries = std::move(added);
    return true;
}

manual_firing_command parse_manual_firing_command(std::string_view text, comms_cuefire_actions action,
                                                  std::uint16_t firing_pulse,
                                                  std::span<const std::uint16_t> known_firing_addresses,
                                                  std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    const std::u32string typed = decode_utf8(text);
    // A view into typed, which must stay alive and unchanged while the loop runs.
    std::u32string_view rest = typed;
    command_parser parser{action, firing_pulse, known_firing_addresses, remaps, MANUAL_FIRING_COMMAND_PARSE_STATE_FA, 0, 0, {}, {}};
    while (!rest.empty()) {
        const auto token = firing_command_string_token_read(rest);
        if (token.error) {
            // What has been consumed so far is where the refused token starts: in "1.17" the cue
            // 17 is refused at position 2.
            return failure(typed.size() - rest.size(), token_error(rest, token));
        }
        if (!parser.accept(token)) {
            return failure(typed.size() - rest.size(), std::move(parser.refusal));
        }
        // Only this line advances the loop, so the reader has to take at least one character for
        // each accepted token.
        rest.remove_prefix(static_cast<std::size_t>(token.chars_consumed));
    }
    if (parser.state == MANUAL_FIRING_COMMAND_PARSE_STATE_DOT) {
        // This state is reached only after an accepted token, so typed is not empty and the
        // subtraction cannot wrap. The position is that of the last character: "12" fails at 1.
        return failure(typed.size() - 1, "the command ends before \".\" and a cue");
    }
    if (parser.state == MANUAL_FIRING_COMMAND_PARSE_STATE_CUE) {
        return failure(typed.size() - 1, "the command ends before its cue");
    }
    // Text without any characters never enters the loop and ends here, at position 0.
    if (parser.entries.empty()) {
        return failure(typed.size(), "the command is empty");
    }
    return {true, static_cast<std::int32_t>(typed.size()), std::move(parser.entries), {}};
}

// Returns the pulse in milliseconds, or 0 when the text is blank, is not entirely a number or is
// outside what is_wire_firing_pulse accepts.
std::uint16_t get_manual_firing_pulse(std::string_view pulse_box_text)
{
    // The user's decimal separator and '.' both mark the fraction.
    const std::string separator = DataModels::number_formatter::current().decimal_separator();
    std::string text;
    for (std::size_t at = 0; at < pulse_box_text.size();) {
        // An empty separator would match everywhere without moving at, and the loop would never
        // end. The comparison takes the whole separator, which may be longer than one byte.
        if (!separator.empty() && pulse_box_text.substr(at, separator.size()) == separator) {
            text += '.';
            at += separator.size();
        } else {
            text += pulse_box_text[at++];
        }
    }
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) {
        return 0;
    }
    std::string_view number(text.data() + first, last - first + 1);
    // std::from_chars accepts neither a leading plus nor leading blanks and knows only "." as the
    // fraction mark, hence the preparation above.
    if (number.front() == '+') {
        number.remove_prefix(1);
    }
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The end test refuses leftovers: with a comma as separator, "1,000.5" becomes "1.000.5",
    // parsing stops at the second point and the result is 0.
    if (error != std::errc() || end != number.data() + number.size() || !is_wire_firing_pulse(seconds)) {
        return 0;
    }
    return wire_firing_pulse_milliseconds(seconds);
}

manual_firing_payload manual_firing_payload_build(std::span<const manual_firing_command_entry> entries,
                                                  double manual_clock_seconds)
{
    manual_firing_payload broadcast;
    // The fire time lies far enough ahead for all entries to be sent first. One entry takes 420 /
    // 38400 = 0.0109375 s, so four entries give a lead of 0.04375 + 0.05 = 0.09375 s; no entries
    // give the margin alone and an empty payload.
    broadcast.lead_seconds = static_cast<double>(entries.size()) * radio_seconds_per_entry + lead_margin_seconds;
    broadcast.time_seconds = manual_clock_seconds + broadcast.lead_seconds;
    broadcast.time_ms = wire_milliseconds(broadcast.time_seconds);
    broadcast.payload.reserve(entries.size() * comms_cuefire_sched_entry::size);
    for (const auto& entry : entries) {
        // Each entry carries the same time_ms, so cues on different units share one fire time
        // although their entries are sent one after another.
        const comms_cuefire_sched_entry wire{1, entry.firing_address, entry.cues, broadcast.time_ms, entry.action,
                                             entry.action_interval, entry.firing_pulse};
        wire.append_to(broadcast.payload);
    }
    return broadcast;
}

}  // namespace Skorvan
