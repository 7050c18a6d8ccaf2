#pragma once

// The show schedule of one firing unit, built from the fire file and the operator's cue remaps
// while arming. The build is a pure function: it sends nothing and changes no unit, so arming can
// build every unit first, show what is wrong, then install (firing_unit_schedule_upload.h).
//
//     const auto schedule = firing_unit_schedule_build(*unit, fire_file.get(), cue_remap_list.items());
//     // or, for every unit of the show, one index for them all (schedule_show_index.h):
//     const schedule_show_index show(fire_file.get(), cue_remap_list.items());
//     const auto schedule = firing_unit_schedule_build(*unit, show);
//     for (const auto& conflict : schedule.remap_conflicts) warn(conflict.description());
//     co_await firing_unit_schedule_install(unit, schedule, dialogs, ui);
//
// For each unit cue, 0 up to the cue count: the show cue it carries is the one at the same
// (firing address, cue), or, when a remap moves a show cue onto it, the remap's source; a unit
// cue whose own show cue was moved away carries nothing. Every fire-file cue whose `changes`
// content is at that show cue becomes entries with mask 1 << unit cue, in fire-file order: FIRE at
// cue_fire_time with the file's pulse, or for a switch ON at its cue time and OFF at its cue time
// plus duration. The unit cue's safety groups are the OR of those cues' masks.
//
// Entries are cut into SCHEDULE_ADD parts as they are built: after each FIRE, and after each ON
// and OFF pair, the part is closed once it holds schedule_payload_limit bytes or more. A part
// therefore holds 32 entries (448 bytes), or 33 (462) when an ON and OFF pair crosses the limit;
// the last holds what is left. Without a fire file every mask is 0 and there is no part.
//
// Times and the pulse go through wire_milliseconds: a show with a time or pulse the wire cannot
// carry throws std::out_of_range (the show checks made on loading use the same bounds).

#include "firing/schedule_show_index.h"
#include "model/cue_remap_entry.h"
#include "model/fire_file.h"
#include "model/fire_file_cue_content.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Skorvan {

namespace DataModels {
class firing_unit;
}

// The part size at which the schedule buffer is uploaded.
inline constexpr std::size_t schedule_payload_limit = 448;

// Seconds on the script clock at which the cue's igniter is fired: its cue time less its lift
// time and the firing pulse, and 0 when that is below 0.
double cue_fire_time(const DataModels::fire_file_cue_content& cue, double firing_pulse);

struct cue_safety_groups {
    std::uint32_t material = 0;
    std::uint32_t position = 0;

    bool operator==(const cue_safety_groups&) const = default;
};

// Ways a remap list would make show cues vanish without a word. Each is reported at the unit cue
// where it happens; arming shows them before anything is uploaded.
enum class schedule_remap_conflict_kind {
    target_has_own_cues,  // the unit cue is a remap target, so its own show cues are not scheduled
    same_pair,            // a remap from the unit cue to itself leaves it empty
    source_and_target,    // the unit cue is moved away by one remap and is the target of another
    shared_target,        // several remaps target the unit cue; only the first one's cues fire
    target_out_of_range,  // a remap moves the unit cue's show cues to a cue no firing unit has
};

struct schedule_remap_conflict {
    schedule_remap_conflict_kind kind = schedule_remap_conflict_kind::same_pair;
    std::uint16_t firing_address = 0;  // 0-based
    std::int32_t cue = 0;              // 0-based

    // One line for the operator, addresses and cues 1-based.
    std::string description() const;

    bool operator==(const schedule_remap_conflict&) const = default;
};

// What the build needs to know of the unit.
struct firing_unit_schedule_unit {
    std::uint16_t firing_address = 0;  // effective firing address, 0-based
    std::uint16_t unit_address = 0;    // 0-based; names the unit to the operator
    std::int32_t cue_count = 16;       // 0 to 16
    bool supports_switch_operations = false;
};

struct firing_unit_schedule {
    std::uint16_t unit_address = 0;                // whose schedule it is, 0-based
    std::vector<cue_safety_groups> safety_groups;  // one per unit cue
    std::vector<std::vector<std::uint8_t>> parts;  // SCHEDULE_ADD payloads, in upload order
    // Unit cues carrying switch cues the unit cannot run, ascending. Their entries are in the
    // parts all the same: the operator decides whether they go.
    std::vector<std::int32_t> unsupported_switch_cues;
    std::vector<schedule_remap_conflict> remap_conflicts;  // by unit cue, then kind
};

// Throws std::invalid_argument for a cue count outside 0..16 and std::out_of_range for a time or
// pulse the wire cannot carry.
firing_unit_schedule firing_unit_schedule_build(const firing_unit_schedule_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);
firing_unit_schedule firing_unit_schedule_build(const DataModels::firing_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);
// The same from a show indexed once for all its units.
firing_unit_schedule firing_unit_schedule_build(const firing_unit_schedule_unit& unit, const schedule_show_index& show);
firing_unit_schedule firing_unit_schedule_build(const DataModels::firing_unit& unit, const schedule_show_index& show);

}  // namespace Skorvan
