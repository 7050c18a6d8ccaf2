// The pin board's page side: one data per firing address in use, kept in the stored order, and
// the presses the tiles record turned into manual firing commands.

#include "firing/firing_page.h"
#include "firing/firing_page_brushes.h"

#include <algorithm>

namespace Skorvan {
namespace {

using DataModels::pin_board_firing_unit_data;

// Keeps one row for each distinct firing address in use and sends the cue actions pressed on the
// rows. The stored positions list every supported address once; it places the rows, and a tile
// moved by the list view is written back to it through the collection hook. The page's own edits
// of the rows are made with that hook released. A press is discarded, left on its row for a group
// send, or transmitted at once, depending on the board's state. Immediate and group sends share
// the pulse check and the entry builder, and both end in transmit_manual_firing_command.
constexpr std::uint16_t firing_addresses_supported = 256;

bool fire_pending(const pin_board_firing_unit_data& data)
{
    const auto pending = data.cue_action_pending();
    return std::find(pending.begin(), pending.end(), CUEFIRE_ACTION_FIRE) != pending.end();
}

}  // namespace

void FiringPage::pin_board_init()
{
    // This shared pointer has an empty owner: it points at the page's own collection but does not
    // keep it alive and will not delete it. The rows receive copies of it, so they must not use it
    // after the page has gone.
    firing_units_shared_ = std::shared_ptr<observable_collection<DataModels::firing_unit>>(std::shared_ptr<void>(), &firing_units);
    pin_board_firing_address_positions_list_.resize(firing_addresses_supported);
    // The starting order is simply 0, 1, 2 and so on. The counter needs a type wider than eight
    // bits, as it has to reach 256 for the loop to end.
    for (std::uint16_t address = 0; address < firing_addresses_supported; ++address) {
        pin_board_firing_address_positions_list_[address] = address;
    }
    follow_pin_board_list(true);
}

// Code that edits the rows calls this with false first and with true at the end; an early return
// between the two would leave tile moves unrecorded.
void FiringPage::follow_pin_board_list(bool follow)
{
    if (!follow) {
        pin_board_list_hook_.reset();
        return;
    }
    pin_board_list_hook_ = pin_board_firing_units_data_.CollectionChanged.subscribe(
        [this](const auto&, const auto& change) { on_pin_board_firing_units_data_changed(change); });
}

void FiringPage::update_pin_board_view()
{
    // With the hook in place, each row inserted below would count as a tile move and rewrite the
    // stored order from a half-built board.
    follow_pin_board_list(false);
    std::vector<std::uint16_t> addresses;
    for (const auto& unit : firing_units) {
        // Several units may share a firing address; they are served by a single row.
        if (std::find(addresses.begin(), addresses.end(), unit->firing_address()) == addresses.end()) {
            addresses.push_back(unit->firing_address());
        }
    }
    // Rows to drop are collected first, because removing them inside the loop would change the
    // list being walked.
    std::vector<std::shared_ptr<pin_board_firing_unit_data>> gone;
    for (const auto& data : pin_board_firing_units_data_) {
        if (std::find(addresses.begin(), addresses.end(), data->firing_address) == addresses.end()) {
            gone.push_back(data);
        }
    }
    for (const auto& data : gone) {
        // Hooks are keyed by the row's raw pointer. The list of rows to drop still owns the row
        // here, so the key is valid while its hook is erased.
        pin_board_data_hooks_.erase(data.get());
        pin_board_firing_units_data_.remove(data);
    }
    for (const auto address : addresses) {
        const auto& rows = pin_board_firing_units_data_.items();
        // A row that already exists is kept as it is, together with whatever is pending on it.
        if (std::any_of(rows.begin(), rows.end(), [address](const auto& d) { return d->firing_address == address; })) {
            continue;
        }
        auto data = std::make_shared<pin_board_firing_unit_data>(address, tx_timer_sync_tick_, pb_state_shared_, firing_file_,
                                                                 firing_units_shared_, cue_ignore_list_, cue_remap_list_);
        dbg_log.log("Pin board UNIT DATA CREATED FOR: " + std::to_string(address));
        const auto& order = pin_board_firing_address_positions_list_;
        auto index = static_cast<std::size_t>(std::find(order.begin(), order.end(), address) - order.begin());
        // The cap keeps the index within the list, where the size itself means the end. An address
        // stored at place 7 goes in at index 2 when only two rows are present.
        index = std::min(index, pin_board_firing_units_data_.size());
        // The callback holds a raw pointer on purpose: a shared one, stored in the row's own
        // subscription, could keep the row alive through itself.
        pin_board_data_hooks_[data.get()] = data->PropertyChanged.subscribe([this, raw = data.get()](const bindable&, std::string_view name) {
            on_pin_board_firing_unit_data_changed(*raw, name);
        });
        pin_board_firing_units_data_.insert(index, std::move(data));
        dbg_log.log("Pin board UNIT DATA INSERTED FOR: " + std::to_string(address));
    }
    follow_pin_board_list(true);
}

// Only additions made by others (the list view moving a tile) come here: the stored order follows
// the board.
void FiringPage::on_pin_board_firing_units_data_changed(const collection_changed_args<pin_board_firing_unit_data>& change)
{
    // Other changes are passed over. A tile that is taken out and put back is missing from the
    // board in between, and would lose its place if the order were rebuilt at that moment.
    if (change.action != collection_change_action::add) {
        return;
    }
    std::vector<std::uint16_t> order;
    std::vector<bool> placed(firing_addresses_supported, false);
    for (const auto& data : pin_board_firing_units_data_) {
        if (!placed[data->firing_address]) {
            order.push_back(data->firing_address);
            placed[data->firing_address] = true;
        }
    }
    // Addresses without a row follow in rising order, so the list still holds every address once.
    // A board showing 5 then 2 gives 5, 2, 0, 1, 3, 4, 6 and onwards.
    for (std::uint16_t address = 0; address < firing_addresses_supported; ++address) {
        if (!placed[address]) {
            order.push_back(address);
        }
    }
    pin_board_firing_address_positions_list_ = std::move(order);
}

void FiringPage::regenerate_pin_board_view()
{
    follow_pin_board_list(false);
    // A copy, since the next line empties the board and this then is what keeps the rows alive
    // until they are put back.
    auto rows = pin_board_firing_units_data_.items();
    pin_board_firing_units_data_.clear();
    for (const auto address : pin_board_firing_address_positions_list_) {
        // Rows already put back leave an empty pointer in the copy, which the first test skips.
        const auto found = std::find_if(rows.begin(), rows.end(), [address](const auto& d) { return d && d->firing_address == address; });
        if (found != rows.end()) {
            pin_board_firing_units_data_.add(*found);
            found->reset();  // each data is put back once
        }
    }
    // What remains was not put back on the board, so its hook goes too.
    for (const auto& left : rows) {
        if (left) {
            pin_board_data_hooks_.erase(left.get());
        }
    }
    follow_pin_board_list(true);
}

// A FIRE entry needs a pulse the units take; without one the box is marked as for a typed command.
bool FiringPage::pin_board_pulse(bool fire_pending, std::uint16_t& pulse)
{
    pulse = get_manual_firing_pulse();
    // Without a pending FIRE the answer is true whatever the pulse is. With one but no view, the
    // pulse is 0 and the answer is false, with no box to mark.
    if (!fire_pending || !view_) {
        return !fire_pending || pulse != 0;
    }
    if (pulse != 0) {
        view_->set_selection_highlight("firing_pulse_textbox", std::nullopt);
        return true;
    }
    const auto text = view_->text("firing_pulse_textbox");
    std::int32_t length = 0;
    for (const char c : text) {
        length += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    view_->set_selection_highlight("firing_pulse_textbox", firing_page_brushes::red);
    view_->select_text("firing_pulse_textbox", 0, length);
    return false;
}

void FiringPage::add_pending_entries(pin_board_firing_unit_data& data, const pin_board_firing_unit_data::actions& actions,
                                     std::uint16_t pulse, std::vector<manual_firing_command_entry>& entries) const
{
    for (std::size_t cue = 0; cue < actions.size(); ++cue) {
        if (actions[cue] == CUEFIRE_ACTION_NONE) {
            continue;
        }
        const auto entry_pulse = actions[cue] == CUEFIRE_ACTION_FIRE ? pulse : std::uint16_t{0};
        // The cue's index becomes a mask with one bit set: index 4 gives 1 << 4 = 16. A cue whose
        // remap fails is logged and skipped, and the remaining cues still go out.
        if (!manual_firing_command_add_entries(entries, data.firing_address, static_cast<std::uint16_t>(1U << cue), actions[cue],
                                               entry_pulse, cue_remap_list_->items())) {
            dbg_log.log("Pin board cue not sent: its remap names no firing unit cue");
        }
    }
}

void FiringPage::on_pin_board_firing_unit_data_changed(pin_board_firing_unit_data& data, std::string_view name)
{
    if (name != "set_pending_action") {
        return;
    }
    // Group mode may collect presses while the system is disarmed; outside it a press needs an
    // armed system. A board that is switched off discards presses in both modes.
    if (!pb_state_.enabled() || (!pb_state_.group_mode() && !system_armed_)) {
        // Nothing goes out, so no lamp may show a fired colour.
        data.clear_pending_actions();
        return;
    }
    // The actions stay pending on the row until pin_board_firing_command_send gathers them.
    if (pb_state_.group_mode()) {
        return;
    }
    std::uint16_t pulse = 0;
    if (!pin_board_pulse(fire_pending(data), pulse)) {
        data.clear_pending_actions();
        return;
    }
    const auto actions = data.get_pending_actions();
    manual_firing_command command;
    command.success = true;
    add_pending_entries(data, actions, pulse, command.manual_firing_entries);
    // Can be empty even after a press, when no pending cue has a usable remap; no packet is sent
    // then.
    if (!command.manual_firing_entries.empty()) {
        transmit_manual_firing_command(command);
    }
}

void FiringPage::pin_board_firing_command_send()
{
    const auto& rows = pin_board_firing_units_data_.items();
    const bool pending = std::any_of(rows.begin(), rows.end(), [](const auto& d) { return d->cue_action_is_pending(); });
    if (!system_armed_ || !pb_state_.enabled() || !pending) {
        return;
    }
    std::uint16_t pulse = 0;
    if (!pin_board_pulse(std::any_of(rows.begin(), rows.end(), [](const auto& d) { return fire_pending(*d); }), pulse)) {
        // A refused pulse clears all rows, including any ON and OFF that would not have needed it,
        // so a group goes out as a whole or not at all.
        for (const auto& data : rows) {
            data->clear_pending_actions();
        }
        return;
    }
    manual_firing_command command;
    command.success = true;
    // All rows feed one command, so the tiles of a group travel in one broadcast timed from a
    // single reading of the manual clock.
    for (const auto& data : rows) {
        add_pending_entries(*data, data->get_pending_actions(), pulse, command.manual_firing_entries);
    }
    if (!command.manual_firing_entries.empty()) {
        transmit_manual_firing_command(command);
    }
}

void FiringPage::pin_board_reset()
{
    for (const auto& data : pin_board_firing_units_data_) {
        data->reset_state();
    }
}

bool FiringPage::script_clock_running() const
{
    const std::lock_guard lock(script_state_lock_);
    return script_firing_clock_ && script_firing_clock_->time_get().rate > 0.0;
}

void FiringPage::on_pin_board_action_button_pressed(std::string_view element)
{
    static constexpr std::array<std::pair<std::string_view, comms_cuefire_actions>, 3> buttons{{
        {"pin_board_action_fire_button", CUEFIRE_ACTION_FIRE},
        {"pin_board_action_on_button", CUEFIRE_ACTION_ON},
        {"pin_board_action_off_button", CUEFIRE_ACTION_OFF},
    }};
    // The loop runs through all three buttons without stopping at the match, because the other two
    // have to lose their red border.
    for (const auto& [button, action] : buttons) {
        if (button == element) {
            pb_state_.set_action(action);
        }
        if (view_) {
            view_->set_border(button, button == element ? firing_page_brushes::red : firing_page_brushes::transparent);
        }
    }
    ui_controls_state_set(script_clock_running());
}

void FiringPage::on_pin_board_arm_toggled(bool on)
{
    const bool running = script_clock_running();
    // Switching the board on counts only while the system is armed; otherwise it is stored as off.
    pb_state_.set_enabled(on && system_armed_);
    ui_controls_state_set(running);
}

void FiringPage::on_pin_board_good_continuity_checked_change(bool checked)
{
    pb_state_.set_enable_good_continuity(checked);
}

void FiringPage::on_pin_board_group_mode_button_pressed()
{
    pb_state_.set_group_mode(!pb_state_.group_mode());
    // Leaving group mode drops what was collected but not sent, so these presses cannot go out
    // with a later one.
    if (!pb_state_.group_mode()) {
        for (const auto& data : pin_board_firing_units_data_) {
            data->clear_pending_actions();
        }
    }
    ui_controls_state_set(script_clock_running());
}

void FiringPage::on_pin_board_enable_radio_checked(std::string_view tag)
{
    if (tag == "all") {
        pb_state_.set_cue_enable_mode(DataModels::PIN_BOARD_CUE_ENABLE_MODE_ALL);
    } else if (tag == "unscripted") {
        pb_state_.set_cue_enable_mode(DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED);
    }
    ui_controls_state_set(script_clock_running());
}

}  // namespace Skorvan
