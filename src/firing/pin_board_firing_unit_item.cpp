/*
 * Turns the state of one firing address into buttons and lamps, and button presses into pending
 * actions. Changes in the data, the board state or the unit, ignore and remap lists all lead to
 * update_display, which asks cue_pressable about each cue and withdraws pending actions that are
 * no longer allowed. A press starts following the tick; each tick posts a blink to the UI
 * dispatcher, and the first blink that finds nothing pending stops following. The shared followed_
 * pointer ties posted blinks to the data they were made for.
 */
#include "firing/pin_board_firing_unit_item.h"

#include "model/fire_file_cue.h"

namespace Skorvan {
namespace {

using DataModels::pin_board_firing_unit_data;

constexpr std::int32_t cue_count = static_cast<std::int32_t>(pin_board_firing_unit_data::cue_slots);

}  // namespace

pin_board_firing_unit_item::pin_board_firing_unit_item(ui_dispatcher& ui) : ui_(ui) {}

// Clearing the shared pointer makes a blink still in the queue fail its check, so it does not
// reach into a destroyed tile.
pin_board_firing_unit_item::~pin_board_firing_unit_item()
{
    *followed_ = nullptr;
}

std::uint32_t pin_board_firing_unit_item::action_colour(comms_cuefire_actions action)
{
    switch (action) {
    case CUEFIRE_ACTION_FIRE:
        return red_brush;
    case CUEFIRE_ACTION_ON:
        return yellow_brush;
    case CUEFIRE_ACTION_OFF:
        return black_brush;
    default:
        return transparent_brush;
    }
}

void pin_board_firing_unit_item::attach_view(pin_board_firing_unit_item_view_interface* view)
{
    view_ = view;
    if (!view_) {
        return;
    }
    // update_display returns early while there is no data, so the buttons are dimmed here first; a
    // new view never starts with pressable cues.
    for (std::int32_t cue = 0; cue < cue_count; ++cue) {
        view_->set_cue_button(cue, false, disabled_opacity);
    }
    update_display();
}

void pin_board_firing_unit_item::on_data_context_changed(std::shared_ptr<pin_board_firing_unit_data> data)
{
    // The old subscriptions go before data_ changes, because their callbacks read data_ and would
    // otherwise redraw this tile for data it has left.
    for (auto& hook : hooks_) {
        hook.reset();
    }
    tick_hook_.reset();
    tick_sync_handler_added_ = false;
    data_ = std::move(data);
    *followed_ = data_.get();
    if (!data_) {
        return;
    }
    const auto refresh = [this](const auto&...) { update_display(); };
    hooks_[0] = data_->PropertyChanged.subscribe([this](const bindable&, std::string_view name) {
        if (name == "firing_file") {
            update_display();
        }
    });
    // pb_state must be set on any data given here; the three lists may be absent.
    hooks_[1] = data_->pb_state->PropertyChanged.subscribe(refresh);
    if (data_->firing_units) {
        hooks_[2] = data_->firing_units->CollectionChanged.subscribe(refresh);
    }
    // Any change of either list can change which cues are free or good, not only a replacement.
    if (data_->cue_ignore_list) {
        hooks_[3] = data_->cue_ignore_list->CollectionChanged.subscribe(refresh);
    }
    if (data_->cue_remap_list) {
        hooks_[4] = data_->cue_remap_list->CollectionChanged.subscribe(refresh);
    }
    // Data can arrive with cues already pending; without this their lamps would stay steady until
    // the next press.
    if (data_->cue_action_is_pending()) {
        follow_tick();
    }
    update_display();
}

// The cue, or either end of a remap whose source the show uses, fires a show effect.
bool pin_board_firing_unit_item::scripted_here(std::int32_t cue) const
{
    const auto& file = data_->firing_file();
    // With no show loaded, or in any mode but unscripted, no cue counts as scripted and this test
    // blocks nothing.
    if (!file || data_->pb_state->cue_enable_mode() != DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED) {
        return false;
    }
    const auto* cues = file->cues().get();
    if (!DataModels::fire_file_cue::fire_file_cue_find(data_->firing_address, cue, cues).empty()) {
        return true;
    }
    if (!data_->cue_remap_list) {
        return false;
    }
    // The lookup above covers a remap's source; this covers its target. If address 0 cue 2 is
    // remapped to this address's cue 5 and the show uses the former, cue 5 is blocked here.
    for (const auto& remap : *data_->cue_remap_list) {
        if (remap->mapped_to_firing_address() == data_->firing_address && remap->mapped_to_cue() == cue &&
            !DataModels::fire_file_cue::fire_file_cue_find(remap->mapped_from_firing_address(), remap->mapped_from_cue(), cues)
                 .empty()) {
            return true;
        }
    }
    return false;
}

// Judges the cue where it is really wired: a remap from this cue moves the question to the target
// address and cue. Units sharing that address are then asked in turn, and the first with a
// decisive answer settles it.
bool pin_board_firing_unit_item::good_continuity(std::int32_t cue) const
{
    std::uint16_t address = data_->firing_address;
    std::int32_t unit_cue = cue;
    if (data_->cue_remap_list) {
        const auto remap = DataModels::cue_remap_entry::find_remap_entry(*data_->cue_remap_list, address, cue);
        if (remap && remap->is_mapped_from(address, cue)) {
            address = remap->mapped_to_firing_address();
            unit_cue = remap->mapped_to_cue();
        }
    }
    if (!data_->firing_units) {
        return false;
    }
    for (const auto& unit : DataModels::firing_unit::find_firing_units_by_firing_address(*data_->firing_units, address)) {
        // An ignored cue passes whatever its test result. The entry is looked up by the unit's own
        // address, not the firing address, and by the remapped cue.
        if (data_->cue_ignore_list &&
            DataModels::cue_ignore_entry::find_entry(*data_->cue_ignore_list, unit->unit_address(), unit_cue)) {
            return true;
        }
        const auto& results = unit->cue_test_results();
        if (unit_cue < 0 || static_cast<std::size_t>(unit_cue) >= results.size()) {
            continue;
        }
        // Order matters: LOW then OK gives true, but STUCK_ON then OK gives false.
        switch (results[static_cast<std::size_t>(unit_cue)]->flags()) {
        case CUE_TEST_RESULT_FLAG_STUCK_OFF:
        case CUE_TEST_RESULT_FLAG_STUCK_ON:
            return false;
        case CUE_TEST_RESULT_FLAG_OK:
            return true;
        default:
            break;  // LOW or HIGH: the next unit decides
        }
    }
    // No unit at the address, or none with a decisive result, counts as not good.
    return false;
}

// The data check comes first because both helpers use data_ unchecked. Continuity is consulted
// only when the board's filter is on.
bool pin_board_firing_unit_item::cue_pressable(std::int32_t cue) const
{
    if (!data_ || !data_->pb_state->enabled()) {
        return false;
    }
    if (scripted_here(cue)) {
        return false;
    }
    return !data_->pb_state->enable_good_continuity() || good_continuity(cue);
}

void pin_board_firing_unit_item::update_display()
{
    if (!view_ || !data_) {
        return;
    }
    view_->set_firing_address_text(data_->firing_address_display());
    if (!data_->pb_state->enabled()) {
        for (std::int32_t cue = 0; cue < cue_count; ++cue) {
            view_->set_cue_button(cue, false, disabled_opacity);
            view_->set_cue_lamp(cue, transparent_brush);
        }
        // Switching the board off drops the waiting presses, so they are not still pending when it
        // is switched on again.
        data_->clear_pending_actions();
        return;
    }
    for (std::int32_t cue = 0; cue < cue_count; ++cue) {
        if (!cue_pressable(cue)) {
            view_->set_cue_button(cue, false, disabled_opacity);
            view_->set_cue_lamp(cue, transparent_brush);
            // A cue can become unpressable while pending, for example when a show that uses it is
            // loaded; its action is withdrawn along with the button.
            data_->stop_pending_action(cue);
            continue;
        }
        view_->set_cue_button(cue, true, 1.0);
        const auto index = static_cast<std::size_t>(cue);
        const auto pending = data_->cue_action_pending()[index];
        // A pending action takes precedence over the last one; with neither, action_colour falls
        // to its default and the lamp is unlit.
        view_->set_cue_lamp(cue, action_colour(pending != CUEFIRE_ACTION_NONE ? pending : data_->cue_action_last()[index]));
    }
}

// Works as a toggle: a press on a pending cue cancels it, and any other press makes the cue
// pending. Pressability is not tested here; with a view attached, the redraw at the end withdraws
// an action on a cue that is not allowed.
void pin_board_firing_unit_item::on_cue_button_pressed(std::int32_t cue)
{
    if (!data_ || cue < 0 || cue >= cue_count) {
        return;
    }
    follow_tick();
    if (!data_->stop_pending_action(cue)) {
        data_->set_pending_action(cue);
    }
    update_display();
}

void pin_board_firing_unit_item::follow_tick()
{
    // The flag keeps repeated presses from adding a second subscription.
    if (tick_sync_handler_added_ || !data_->tick_sync) {
        return;
    }
    tick_sync_handler_added_ = true;
    tick_hook_ = data_->tick_sync->PropertyChanged.subscribe([this](const bindable&, std::string_view) { on_tick_sync(); });
}

// The tick may announce on any thread: the blink is posted, and runs only while the tile still
// follows the data it was posted for.
void pin_board_firing_unit_item::on_tick_sync()
{
    const std::weak_ptr<DataModels::pin_board_firing_unit_data*> followed = followed_;
    auto* data = data_.get();
    // The tick count is read when announced, not when the posted work runs, so a delayed blink
    // keeps its own phase.
    const auto ticks = data_->tick_sync->timer_sync_ticks();
    ui_.post(ui_dispatcher::priority::normal, [this, followed, data, ticks] {
        const auto still = followed.lock();
        if (still && *still == data && data) {
            blink(ticks);
        }
    });
}

// Needs data_ to be set, which the check in the posted call ensures. The last redraw after pending
// cues are gone replaces a half-finished blink with the steady colour of the last action.
void pin_board_firing_unit_item::blink(std::int32_t ticks)
{
    if (!data_->cue_action_is_pending()) {
        tick_hook_.reset();
        tick_sync_handler_added_ = false;
        update_display();
        return;
    }
    if (!view_) {
        return;
    }
    // Odd ticks light the lamps and even ticks clear them: 7 shows the colour, 8 is dark. Cues
    // with nothing pending keep their lamp.
    const bool lit = ticks % 2 != 0;
    const auto pending = data_->cue_action_pending();
    for (std::int32_t cue = 0; cue < cue_count; ++cue) {
        const auto action = pending[static_cast<std::size_t>(cue)];
        if (action == CUEFIRE_ACTION_FIRE || action == CUEFIRE_ACTION_ON || action == CUEFIRE_ACTION_OFF) {
            view_->set_cue_lamp(cue, lit ? action_colour(action) : transparent_brush);
        }
    }
}

}  // namespace Skorvan
