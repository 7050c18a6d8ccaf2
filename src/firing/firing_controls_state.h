#pragma once

// Which firing page controls work in the page's present state, and how they look: files and
// adjustments cannot change while the system is armed or arming, firing controls work only while
// armed, and the script controls only while armed with a show loaded.
//
//     firing_controls_state_apply(view, {.system_armed = true, .has_fire_file = true});
//
// The two safety toggles are read from the view (the operator flips them) and switched off here
// whenever the state they guard is left.

#include "devices/comms_constants.h"
#include "devices/pin_board_state.h"
#include "firing/firing_page_view_interface.h"

namespace Skorvan {

struct firing_controls_state {
    bool system_armed = false;
    bool arming = false;  // the arming sequence runs
    bool script_armed = false;
    bool script_clock_runs = false;
    bool has_fire_file = false;
    bool pin_board_enabled = false;
    comms_cuefire_actions pin_board_action = CUEFIRE_ACTION_FIRE;
    // Shown whether or not the pin board can be used, so the operator sees the mode it will be in.
    DataModels::pin_board_cue_enable_modes pin_board_cue_enable_mode = DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED;
    bool pin_board_group_mode = false;
};

void firing_controls_state_apply(firing_page_view_interface& view, const firing_controls_state& state);

}  // namespace Skorvan
