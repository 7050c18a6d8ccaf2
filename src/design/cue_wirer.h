#pragma once

// The wiring plan of one script page: the connections wired to cues, the connections a wire-up
// found no cue for, and the firing units the plan uses. The page's grids show the three lists
// through its views; the lists are filled by a restore or a wire-up and emptied by a reset.

#include "model/debug_log.h"
#include "model/observable_collection.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"

namespace Skorvan {

class cue_wirer {
public:
    explicit cue_wirer(const debug_log& dbg_log) : dbg_log_(dbg_log) {}
    cue_wirer(const cue_wirer&) = delete;
    cue_wirer& operator=(const cue_wirer&) = delete;

    // Empties the plan: the next wire-up assigns every cue a terminal afresh.
    void reset_wiring();

    observable_collection<DataModels::wiring_connection> current_connections;
    observable_collection<DataModels::wiring_connection> obsolete_connections;
    observable_collection<DataModels::wiring_firing_unit> all_firing_units;

private:
    [[maybe_unused]] const debug_log& dbg_log_;
};

}  // namespace Skorvan
