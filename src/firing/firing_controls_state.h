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
};

void firing_controls_state_apply(firing_page_view_interface& view, const firing_controls_state& state);

}  // namespace Skorvan
