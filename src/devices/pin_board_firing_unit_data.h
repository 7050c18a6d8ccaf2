#pragma once

// The pending manual actions of one firing address on the pin board. The tile records an action
// when a cue button is pressed; the firing page collects the pending actions and sends them.
// Pending and last actions are guarded by one lock, so any thread may call; announcements are
// made outside it.
//
//     data.set_pending_action(3);                   // announces "set_pending_action"
//     const auto actions = data.get_pending_actions();  // actions[3] is the board's action

#include "devices/fire_file_follower.h"
#include "devices/firing_unit.h"
#include "devices/pin_board_state.h"
#include "model/cue_ignore_entry.h"
#include "model/cue_remap_entry.h"
#include "model/observable_collection.h"
#include "model/timer_sync_tick.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Skorvan::DataModels {

class pin_board_firing_unit_data final : public fire_file_follower {
public:
    static constexpr std::size_t cue_slots = 16;
    using actions = std::array<comms_cuefire_actions, cue_slots>;

    pin_board_firing_unit_data(std::uint16_t firing_address, std::shared_ptr<timer_sync_tick> tick_sync,
                               std::shared_ptr<pin_board_state> pb_state, std::shared_ptr<fire_file> firing_file,
                               std::shared_ptr<observable_collection<firing_unit>> firing_units,
                               std::shared_ptr<observable_collection<cue_ignore_entry>> cue_ignore_list,
                               std::shared_ptr<observable_collection<cue_remap_entry>> cue_remap_list);

    // Held for the pin-board tile, which follows them; no operation here reads them.
    const std::shared_ptr<timer_sync_tick> tick_sync;
    const std::uint16_t firing_address;
    const std::shared_ptr<pin_board_state> pb_state;
    const std::shared_ptr<observable_collection<firing_unit>> firing_units;
    const std::shared_ptr<observable_collection<cue_ignore_entry>> cue_ignore_list;
    const std::shared_ptr<observable_collection<cue_remap_entry>> cue_remap_list;

    std::string firing_address_display() const { return std::to_string(firing_address + 1U); }

    // A cue outside 0..15 is refused: nothing is recorded and nothing announced.
    void set_pending_action(std::int32_t cue);
    bool stop_pending_action(std::int32_t cue);
    // Takes every pending action for sending; each one taken becomes the cue's last action.
    actions get_pending_actions();
    // Drops every pending action and returns what was pending; last actions stay.
    actions clear_pending_actions();
    void reset_state();

    bool cue_action_is_pending() const;
    actions cue_action_last() const;
    // A copy of what is pending, leaving it pending.
    actions cue_action_pending() const;

private:
    static bool cue_in_range(std::int32_t cue) { return cue >= 0 && static_cast<std::size_t>(cue) < cue_slots; }
    static actions none_pending();

    mutable std::mutex lock_action_;  // guards cue_action_is_pending_, cue_action_pending_, cue_action_last_
    bool cue_action_is_pending_ = false;
    actions cue_action_pending_ = none_pending();
    actions cue_action_last_ = none_pending();
};

}  // namespace Skorvan::DataModels
