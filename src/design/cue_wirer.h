#pragma once

// The wiring plan of one script page: the connections wired to cues, the connections a wire-up
// found no cue for, and the firing units the plan uses. The page's grids show the three lists
// through its views; the lists are filled by a restore or a wire-up and emptied by a reset.
//
//     cue_wirer wiring(log);
//     auto restored = wiring.restore(file.wiring_connections, file.using_descriptive_angles);
//     if (!wiring.rewire(script_cue_list, descriptive)) { ... not enough firing addresses ... }
//
// restore and rewire compute into locals and commit at the end, so a plan that cannot be made
// leaves the three lists as they were. Units are listed by ascending firing address.
// UI thread only.

#include "model/cue.h"
#include "model/debug_log.h"
#include "model/observable_collection.h"
#include "model/script_wiring_connection.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Skorvan {

class cue_wirer {
public:
    // Firing addresses 0 .. 255, cue terminals 0 .. 15 of the 16-terminal units.
    static constexpr std::int32_t firing_addresses = 256;
    static constexpr std::int32_t cue_terminals = 16;

    struct restore_result {
        // Saved connections that could not be placed on a unit, now among the obsolete ones.
        std::size_t set_aside = 0;
    };

    explicit cue_wirer(const debug_log& dbg_log) : dbg_log_(dbg_log) {}
    cue_wirer(const cue_wirer&) = delete;
    cue_wirer& operator=(const cue_wirer&) = delete;

    // Rebuilds the plan from a loaded script's connections, in their order. A connection goes to
    // the obsolete connections instead when its saved address is outside 0 .. 255 or its terminal
    // outside 0 .. 15 (checked before the address is cut to 16 bits), when an earlier connection
    // holds its terminal, or when its wiring group differs from that of the first connection on
    // its address.
    restore_result restore(std::span<const DataModels::script_wiring_connection> saved, bool using_descriptive_angles);

    // Makes the plan match the cues: a connection that matches a cue is kept (the first match in
    // plan order, each connection for one cue), the rest become the obsolete connections, and every
    // cue left is wired to the lowest free terminal of the lowest-addressed unit of its wiring
    // group with room, or to a new unit at the lowest free address. False when the addresses run
    // out; the plan is then unchanged. A unit in a bad state throws std::logic_error, also with the
    // plan unchanged.
    bool rewire(const observable_collection<DataModels::cue>& cues, bool using_descriptive_angles);

    // Empties the plan: the next wire-up assigns every cue a terminal afresh.
    void reset_wiring();

    observable_collection<DataModels::wiring_connection> current_connections;
    observable_collection<DataModels::wiring_connection> obsolete_connections;
    observable_collection<DataModels::wiring_firing_unit> all_firing_units;

private:
    [[maybe_unused]] const debug_log& dbg_log_;
};

}  // namespace Skorvan
