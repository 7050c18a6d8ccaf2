/*
 * Keeps one action slot per cue, all under a single lock. A press copies the board's current
 * action into the cue's slot; a collector later takes the whole array, leaves the slots empty and
 * remembers what it took as last actions. Recording raises the pending flag, while taking,
 * clearing or resetting lowers it.
 */
#include "devices/pin_board_firing_unit_data.h"

#include <utility>

namespace Skorvan::DataModels {

pin_board_firing_unit_data::pin_board_firing_unit_data(
    std::uint16_t address, std::shared_ptr<timer_sync_tick> tick, std::shared_ptr<pin_board_state> state,
    std::shared_ptr<fire_file> file, std::shared_ptr<observable_collection<firing_unit>> units,
    std::shared_ptr<observable_collection<cue_ignore_entry>> ignore_list,
    std::shared_ptr<observable_collection<cue_remap_entry>> remap_list)
    : tick_sync(std::move(tick)), firing_address(address), pb_state(std::move(state)), firing_units(std::move(units)),
      cue_ignore_list(std::move(ignore_list)), cue_remap_list(std::move(remap_list))
{
    set_firing_file(std::move(file));
    reset_state();
}

pin_board_firing_unit_data::actions pin_board_firing_unit_data::none_pending()
{
    actions none;
    none.fill(CUEFIRE_ACTION_NONE);
    return none;
}

void pin_board_firing_unit_data::set_pending_action(std::int32_t cue)
{
    if (!cue_in_range(cue)) {
        return;
    }
    // The action is fixed at the moment of the press, so changing the board's setting afterwards
    // does not alter what is pending. Without a board state the action is FIRE.
    const comms_cuefire_actions action = pb_state ? pb_state->action() : CUEFIRE_ACTION_FIRE;
    {
        const std::lock_guard lock(lock_action_);
        cue_action_pending_[static_cast<std::size_t>(cue)] = action;
        cue_action_is_pending_ = true;
    }
    // The inner block has released the mutex by now. It is not recursive, so a listener calling
    // get_pending_actions from this announcement would otherwise lock it twice.
    OnPropertyChanged("set_pending_action");
}

bool pin_board_firing_unit_data::stop_pending_action(std::int32_t cue)
{
    if (!cue_in_range(cue)) {
        return false;
    }
    const std::lock_guard lock(lock_action_);
    auto& pending = cue_action_pending_[static_cast<std::size_t>(cue)];
    if (pending == CUEFIRE_ACTION_NONE) {
        return false;
    }
    pending = CUEFIRE_ACTION_NONE;
    return true;
}

pin_board_firing_unit_data::actions pin_board_firing_unit_data::get_pending_actions()
{
    const std::lock_guard lock(lock_action_);
    cue_action_is_pending_ = false;
    const actions taken = cue_action_pending_;
    // Only cues that had something pending are overwritten: if just cue 3 was pending, the last
    // action of cue 5 stays as it was.
    for (std::size_t i = 0; i < cue_slots; ++i) {
        if (taken[i] != CUEFIRE_ACTION_NONE) {
            cue_action_last_[i] = taken[i];
        }
    }
    cue_action_pending_ = none_pending();
    return taken;
}

pin_board_firing_unit_data::actions pin_board_firing_unit_data::clear_pending_actions()
{
    const std::lock_guard lock(lock_action_);
    cue_action_is_pending_ = false;
    // Reading and emptying happen under one lock, so a press from another thread lands either in
    // the returned array or in the fresh one.
    return std::exchange(cue_action_pending_, none_pending());
}

pin_board_firing_unit_data::actions pin_board_firing_unit_data::cue_action_pending() const
{
    const std::lock_guard lock(lock_action_);
    return cue_action_pending_;
}

void pin_board_firing_unit_data::reset_state()
{
    const std::lock_guard lock(lock_action_);
    cue_action_is_pending_ = false;
    cue_action_pending_ = none_pending();
    cue_action_last_ = none_pending();
}

bool pin_board_firing_unit_data::cue_action_is_pending() const
{
    const std::lock_guard lock(lock_action_);
    return cue_action_is_pending_;
}

pin_board_firing_unit_data::actions pin_board_firing_unit_data::cue_action_last() const
{
    const std::lock_guard lock(lock_action_);
    return cue_action_last_;
}

}  // namespace Skorvan::DataModels
