/*
 * Builds and tears down the page, and keeps the unit test entries in step with the unit list, the
 * pulse box in step with the igniter radio buttons, and the display request in step with the page
 * being active. Changes to units and to the ignore and remap lists end in a statistics recount.
 * Construction subscribes first and starts the tick last, and destruction stops the tick before
 * anything else. The pulse box handlers do nothing until a view is attached.
 */
#include "firing/firing_page.h"

#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "materials/igniter_pulse.h"
#include "model/number_formatter.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::firing_unit;
using DataModels::firing_unit_test_data;


// The pulse box as a number of seconds, written with '.' or the user's separator; none when it
// holds no number.
std::optional<double> pulse_box_number(std::string_view box)
{
    // The separator is compared as a string because it may be longer than one byte. With "," as
    // separator, "0,5" becomes "0.5"; a '.' already in the box passes through unchanged.
    const std::string separator = DataModels::number_formatter::current().decimal_separator();
    std::string text;
    for (std::size_t at = 0; at < box.size();) {
        if (!separator.empty() && box.substr(at, separator.size()) == separator) {
            text += '.';
            at += separator.size();
        } else {
            text += box[at++];
        }
    }
    // from_chars skips no white space, so it is trimmed here; a box that is empty or all blanks
    // holds no number.
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    std::string_view number(text.data() + first, last - first + 1);
    // from_chars accepts a leading minus but not a plus.
    if (number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must use up the whole text: "1.5s" parses as 1.5 but stops before the "s", so it
    // is refused.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

FiringPage::FiringPage(firing_page_services services)
    : services_(std::move(services)),
      dbg_log(services_.dbg_log),
      firing_units_mux(services_.firing_units_mux),
      firing_units(services_.firing_units),
      interface_units(services_.interface_units),
      fsk_mux(services_.fsk_mux),
      smpte_mux(services_.smpte_mux),
      ui_(services_.ui),
      dialogs_(services_.dialogs),
      cue_ignore_list_(std::make_shared<observable_collection<DataModels::cue_ignore_entry>>()),
      cue_remap_list_(std::make_shared<observable_collection<DataModels::cue_remap_entry>>()),
      manual_firing_clock_(services_.dbg_log, services_.monotonic, services_.wall),
      manual_firing_start_clock_(services_.dbg_log, services_.monotonic, services_.wall)
{
    pb_state_.set_cue_enable_mode(DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED);
    // The list is only followed from here on: a unit already known gets its test entry at the
    // list's next change, as the page has always done.
    units_list_hook_ = firing_units.CollectionChanged.subscribe(
        [this](const auto&, const auto& change) { on_firing_units_collection_changed(change); });
    cue_ignore_hook_ = cue_ignore_list_->CollectionChanged.subscribe([this](const auto&, const auto&) { schedule_statistics(); });
    cue_remap_hook_ = cue_remap_list_->CollectionChanged.subscribe([this](const auto&, const auto&) { schedule_statistics(); });
    pin_board_init();
    // The gate has to point at the page before the timer exists, because the tick may start on its
    // own thread at once and ARM handlers reach the page through the gate.
    tx_gate_->page = this;
    tx_timer_ = std::make_unique<periodic_timer>(dbg_log, services_.tick_clock, 100ms, [this] { tx_timer_handler(); });
}

FiringPage::~FiringPage()
{
    // Goes first so that no tick reads members during teardown. After destroy() the pointer is
    // already empty and this does nothing.
    tx_timer_.reset();
    {
        // A queued ARM handler may keep the gate alive longer than the page, so the pointer is
        // cleared under the gate's mutex instead of being left dangling.
        const std::lock_guard lock(tx_gate_->mutex);
        tx_gate_->page = nullptr;
    }
    *alive_ = false;
    units_list_hook_.reset();
    unit_hooks_.clear();
    pin_board_list_hook_.reset();
    pin_board_data_hooks_.clear();
    std::lock_guard lock(script_state_lock_);
    if (audio_playback_) {
        audio_playback_->destroy();
    }
}

void FiringPage::destroy() { tx_timer_.reset(); }

void FiringPage::attach_view(firing_page_view_interface* view)
{
    // Null detaches the view; the pulse box and igniter handlers then return early.
    view_ = view;
    if (!view_) {
        return;
    }
    // Keeps the box's change handler quiet while the default pulse is written; the radio buttons
    // are then matched to it once, explicitly.
    igniter_used_ignore_events_ = true;
    view_->set_text("firing_pulse_textbox", DataModels::general_number_text(ematch_pulse_seconds));
    igniter_used_ignore_events_ = false;
    igniter_used_radio_buttons_set();
    for (const auto* box : {"manual_firing_start_clock_textbox", "manual_firing_last_clock_textbox"}) {
        view_->set_text(box, "0000");
    }
    update_statistics();
    ui_controls_state_set(false);
}

void FiringPage::post(ui_dispatcher::priority level, std::function<void()> work)
{
    // Only a weak pointer travels with the work, so queued work does not keep the token alive.
    // Once the page has ended, either the lock fails or the flag reads false, and the work is
    // dropped.
    ui_.post(level, [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
        const auto live = alive.lock();
        if (live && *live) {
            work();
        }
    });
}

void FiringPage::on_firing_units_collection_changed(const collection_changed_args<firing_unit>& change)
{
    if (change.action == collection_change_action::add) {
        for (const auto& unit : change.new_items) {
            dbg_log.log("new item added: " + std::to_string(unit->firing_address()));
            auto entry = std::make_shared<firing_unit_test_data>();
            entry->firing_unit_state = unit;
            entry->firing_units_mux = &firing_units_mux;
            entry->cue_ignore_list = cue_ignore_list_;
            entry->cue_remap_list = cue_remap_list_;
            // Gives a unit that appears after a show was installed that same show; null when none
            // is loaded.
            entry->set_firing_file(firing_file_);
            firing_units_test_data_.add(entry);
            // Keyed by the unit's raw pointer, so the remove branch must erase the hook along with
            // the unit.
            unit_hooks_[unit.get()] = unit->PropertyChanged.subscribe([this](const bindable&, std::string_view name) {
                // These two properties decide how units are grouped by address, so only they
                // rebuild the test view and the pin board; any other change just recounts.
                if (name == "firing_address" || name == "unit_only_addressing") {
                    update_firing_units_test_data_view();
                    update_pin_board_view();
                }
                schedule_statistics();
            });
        }
    } else if (change.action == collection_change_action::remove) {
        for (const auto& unit : change.old_items) {
            dbg_log.log("item deleted: " + std::to_string(unit->firing_address()));
            unit_hooks_.erase(unit.get());
            // Matches are collected first because removing an entry while walking the list would
            // invalidate the loop.
            std::vector<std::shared_ptr<firing_unit_test_data>> gone;
            for (const auto& entry : firing_units_test_data_) {
                if (entry->firing_unit_state == unit) {
                    gone.push_back(entry);
                }
            }
            for (const auto& entry : gone) {
                firing_units_test_data_.remove(entry);
            }
        }
    } else {
        return;
    }
    update_firing_units_test_data_view();
    update_pin_board_view();
    schedule_statistics();
}

void FiringPage::becomes_active()
{
    if (!services_.display) {
        return;
    }
    try {
        auto request = services_.display->create();
        request->request_active();
        // Kept only once the request is active. If creating or activating it throws, the failure
        // is logged and the page runs without one.
        display_request_ = std::move(request);
    } catch (const std::exception& e) {
        dbg_log.log(std::string("Error Creating Display Request: ") + e.what());
        display_request_.reset();
    }
}

void FiringPage::becomes_inactive()
{
    if (!display_request_) {
        return;
    }
    try {
        display_request_->request_release();
    } catch (const std::exception& e) {
        dbg_log.log(std::string("Error: ") + e.what());
    }
    // Dropped even when the release throws, so the next activation starts with a fresh request.
    display_request_.reset();
}

void FiringPage::igniter_used_radio_checked(std::string_view tag)
{
    if (!view_ || igniter_used_ignore_events_) {
        return;
    }
    // Writing the box would otherwise raise its change handler, which would set the radio buttons
    // again from inside their own event.
    igniter_used_ignore_events_ = true;
    if (auto text = igniter_pulse_text(tag)) {
        view_->set_text("firing_pulse_textbox", std::move(*text));
    }
    igniter_used_ignore_events_ = false;
}

void FiringPage::firing_pulse_textbox_changed()
{
    if (view_ && !igniter_used_ignore_events_) {
        igniter_used_radio_buttons_set();
    }
}

// Needs an attached view, which it uses unchecked. Matches the radio buttons to the box; text that
// is no number, is empty or is negative is rewritten as 0, so "abc" and "-1" both end as 0.
void FiringPage::igniter_used_radio_buttons_set()
{
    igniter_used_ignore_events_ = true;
    auto value = pulse_box_number(view_->text("firing_pulse_textbox"));
    if (!value || *value < 0.0) {
        value = 0.0;
        view_->set_text("firing_pulse_textbox", DataModels::general_number_text(0.0));
    }
    // Still under the ignore flag: checking a button raises its handler, which would replace the
    // operator's typed pulse with the preset's text.
    check_igniter_of(*view_, *value);
    igniter_used_ignore_events_ = false;
}

}  // namespace Skorvan
