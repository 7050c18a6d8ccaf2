/*
 * Holds the pin board's switches as plain fields behind getter and setter pairs. The getters take
 * no lock, so reads and writes must stay on one thread or be serialised by the owner.
 * pin_board_firing_unit_data reads action() when a press is recorded, so a new action applies to
 * later presses only.
 */
#pragma once

#include "devices/comms_constants.h"
#include "model/bindable.h"

#include <cstdint>

namespace Skorvan::DataModels {

enum pin_board_cue_enable_modes : std::int32_t {
    PIN_BOARD_CUE_ENABLE_MODE_ALL = 0,
    PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED = 1,
};

// The pin board's shared settings, one per firing page; each setter announces its own name on
// change.
class pin_board_state final : public bindable {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { set_property(enabled_, value, "enabled"); }
    comms_cuefire_actions action() const { return action_; }
    void set_action(comms_cuefire_actions value) { set_property(action_, value, "action"); }
    bool enable_good_continuity() const { return enable_good_continuity_; }
    void set_enable_good_continuity(bool value) { set_property(enable_good_continuity_, value, "enable_good_continuity"); }
    bool group_mode() const { return group_mode_; }
    void set_group_mode(bool value) { set_property(group_mode_, value, "group_mode"); }
    pin_board_cue_enable_modes cue_enable_mode() const { return cue_enable_mode_; }
    void set_cue_enable_mode(pin_board_cue_enable_modes value) { set_property(cue_enable_mode_, value, "cue_enable_mode"); }

private:
    bool enabled_ = false;
    // The same action that pin_board_firing_unit_data falls back to when it has no board state.
    comms_cuefire_actions action_ = CUEFIRE_ACTION_FIRE;
    bool enable_good_continuity_ = false;
    bool group_mode_ = false;
    pin_board_cue_enable_modes cue_enable_mode_ = PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED;
};

}  // namespace Skorvan::DataModels
