#pragma once

// Manual firing: a command typed by the operator becomes manual schedule entries, broadcast to
// every unit a little ahead of the manual clock. The command language:
//
//     command  = group { "+" group } [ "+" ]
//     group    = address "." cues
//     address  = "*" (every unit, 0x3FF) | 1..256, the 1-based firing address of a known unit
//     cues     = "*" (all 16) | 1..16 { "." }     each "." adds the next cue, up to cue 16
//
// Blanks may stand before any token; a blank at the end fails. Cue remaps apply, so the operator
// names show cues. Entries merge per (address, action) in the order first added:
//
//     const auto command = parse_manual_firing_command("1.1+1.2", CUEFIRE_ACTION_FIRE, 50, known, remaps);
//     // success, one entry {address 0, cues 0x0003, FIRE, pulse 50}
//     const auto broadcast = manual_firing_payload_build(command.manual_firing_entries, manual_clock_seconds);
//     // 14 bytes per entry, every entry at manual clock + lead
//
// A failed command carries the index (in characters of the typed text) where the operator should
// look: the start of the rejected token with the blanks before it, the last character when the
// text ends after an address or a ".", and the text's length for an empty text; and, in words,
// why it was refused ("no firing unit has firing address 3"). Nothing here throws for any text.

#include "devices/comms_constants.h"
#include "model/cue_remap_entry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

enum manual_firing_command_parse_states : std::int32_t {
    MANUAL_FIRING_COMMAND_PARSE_STATE_FA = 0,           // expects a firing address
    MANUAL_FIRING_COMMAND_PARSE_STATE_DOT = 1,          // expects "."
    MANUAL_FIRING_COMMAND_PARSE_STATE_CUE = 2,          // expects a cue
    MANUAL_FIRING_COMMAND_PARSE_STATE_MORE_OR_ADD = 3,  // after a cue number: "." or "+"
    MANUAL_FIRING_COMMAND_PARSE_STATE_ADD = 4,          // after "*" cues: "+" only
};

struct manual_firing_command_entry {
    std::uint16_t firing_address = 0;  // 0-based, or 0x3FF for every unit
    std::uint16_t cues = 0;            // bit n for cue n
    comms_cuefire_actions action = CUEFIRE_ACTION_FIRE;
    std::uint16_t action_interval = 0;
    std::uint16_t firing_pulse = 0;  // ms

    bool operator==(const manual_firing_command_entry&) const = default;
};

struct manual_firing_command {
    bool success = false;
    std::int32_t error_position = 0;
    std::vector<manual_firing_command_entry> manual_firing_entries;  // set order: first added first
    std::string error;  // why a failed command was refused, for the operator; empty on success
};

// Adds the entries for each set bit of `mask`, from bit 0 up, each moved to its remap target when
// a remap names (address, bit); an entry for an address and action already present takes the new
// cue into its mask. False, with the set unchanged, when a remap moves a cue to a cue or address no
// firing unit has: firing the cue where it was designed could fire something else.
bool manual_firing_command_add_entries(std::vector<manual_firing_command_entry>& entries, std::uint16_t firing_address,
                                       std::uint16_t mask, comms_cuefire_actions action, std::uint16_t firing_pulse,
                                       std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);

// `text` is UTF-8 as typed; `known_firing_addresses` are the effective firing addresses (0-based)
// of the known firing units.
manual_firing_command parse_manual_firing_command(std::string_view text, comms_cuefire_actions action,
                                                  std::uint16_t firing_pulse,
                                                  std::span<const std::uint16_t> known_firing_addresses,
                                                  std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);

// The firing pulse box (seconds, '.' or the user's decimal separator) in milliseconds, or 0 when it
// does not hold a pulse of 1 to 65535 ms.
std::uint16_t get_manual_firing_pulse(std::string_view pulse_box_text);

// What a manual command broadcasts: every entry at the same time, the manual clock plus a lead
// that covers the radio's time to carry n entries (n x 14 bytes x 30 / 38400 s) and 50 ms.
struct manual_firing_payload {
    double lead_seconds = 0.0;
    double time_seconds = 0.0;  // manual clock time the entries are for
    std::uint32_t time_ms = 0;
    std::vector<std::uint8_t> payload;  // SCHEDULE_ADD payload, entries with `manual` 1
};

// Throws std::out_of_range when the time is beyond what the wire carries.
manual_firing_payload manual_firing_payload_build(std::span<const manual_firing_command_entry> entries,
                                                  double manual_clock_seconds);

}  // namespace Skorvan
