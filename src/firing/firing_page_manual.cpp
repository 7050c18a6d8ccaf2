// Manual firing: the command typed into the manual firing box becomes manual schedule entries,
// broadcast a little ahead of the manual clock.

#include "firing/firing_page.h"
#include "firing/firing_page_brushes.h"
#include "firing/manual_firing_command.h"
#include "devices/wire_milliseconds.h"
#include "model/number_formatter.h"

#include <stdexcept>

namespace Skorvan {
namespace {

// Turns a manual command into one broadcast schedule packet and reports the outcome beside the
// command box. A FIRE has its pulse checked first, then the text is parsed against the known
// firing addresses and the cue remaps; a refusal at either step marks the box at fault and sends
// nothing. What passes goes to transmit_manual_firing_command, which the pin board uses as well.
// There the armed state is tested again under script_state_lock_, the entries are timed from the
// manual clock and the packet is queued.
constexpr std::int32_t manual_broadcast_transmissions = 3;

// Characters as the operator sees them: UTF-8 code points.
std::int32_t code_points(std::string_view text)
{
    std::int32_t count = 0;
    for (const char c : text) {
        // In UTF-8 every byte after the first of a character has the form 10xxxxxx, which the mask
        // turns into 0x80, so only first bytes count. The three bytes C3 A9 31 ("é1") give 1 + 0 +
        // 1 = 2.
        count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

constexpr std::string_view status_text = "manual_firing_command_status_textblock";

std::string_view action_name(comms_cuefire_actions action)
{
    switch (action) {
    case CUEFIRE_ACTION_FIRE:
        return "FIRE";
    case CUEFIRE_ACTION_ON:
        return "ON";
    case CUEFIRE_ACTION_OFF:
        return "OFF";
    default:
        return "";
    }
}

std::string_view without_leading_blanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks only has no first character to cut from, and substr would throw for npos, so
    // it becomes an empty view. Trailing blanks are kept.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// "Sent: 1.1+2.1 FIRE, pulse 0.05 s"; ON and OFF carry no pulse.
std::string sent_text(std::string_view typed, comms_cuefire_actions action, std::uint16_t pulse_ms)
{
    std::string text = "Sent: " + std::string(without_leading_blanks(typed)) + " " + std::string(action_name(action));
    if (action == CUEFIRE_ACTION_FIRE) {
        // The divisor is a double so that the fraction survives: 50 ms gives 0.05, where integer
        // division would give 0.
        text += ", pulse " + DataModels::general_number_text(pulse_ms / 1000.0) + " s";
    }
    return text;
}

// "Not sent: no firing unit has firing address 3 (character 1)"; a refusal past the end of the
// text names no character.
std::string refused_text(const manual_firing_command& command, std::int32_t typed_length)
{
    std::string text = "Not sent: " + command.error;
    // Error positions count from 0 and the message from 1. In a text of three characters, position
    // 0 is reported as character 1, while position 3 lies past the end and adds nothing.
    if (command.error_position < typed_length) {
        text += " (character " + std::to_string(command.error_position + 1) + ")";
    }
    return text;
}

std::string pulse_refused_text()
{
    return "Not sent: the firing pulse must be " + DataModels::general_number_text(wire_firing_pulse_min_ms / 1000.0) +
           " to " + DataModels::general_number_text(wire_firing_pulse_max_ms / 1000.0) + " s";
}

}  // namespace

void FiringPage::on_manual_firing_command_button(std::string_view element)
{
    if (element == "manual_firing_command_fire_button") {
        do_manual_firing_command(CUEFIRE_ACTION_FIRE);
    } else if (element == "manual_firing_command_on_button") {
        do_manual_firing_command(CUEFIRE_ACTION_ON);
    } else if (element == "manual_firing_command_off_button") {
        do_manual_firing_command(CUEFIRE_ACTION_OFF);
    }
}

void FiringPage::manual_firing_command_enter_pressed()
{
    // Enter can only ever mean FIRE, and only while the box is ticked; ON and OFF need their
    // buttons.
    if (view_ && view_->is_checked("fire_on_enter_checkbox")) {
        do_manual_firing_command(CUEFIRE_ACTION_FIRE);
    }
}

void FiringPage::manual_firing_command_text_edited()
{
    if (view_) {
        view_->set_text(status_text, "");
    }
}

// Zero stands for no usable pulse, and a missing view gives the same answer, so a FIRE is refused
// in both cases.
std::uint16_t FiringPage::get_manual_firing_pulse() const
{
    return view_ ? Skorvan::get_manual_firing_pulse(view_->text("firing_pulse_textbox")) : 0;
}

void FiringPage::do_manual_firing_command(comms_cuefire_actions action)
{
    // An early way out without the lock; the test that decides whether anything is sent is the one
    // in transmit_manual_firing_command.
    if (!system_armed_ || !view_) {
        return;
    }
    std::uint16_t pulse = 0;
    // ON and OFF keep a pulse of 0 and do not read the pulse box, so a bad entry there does not
    // hold them up.
    if (action == CUEFIRE_ACTION_FIRE) {
        pulse = get_manual_firing_pulse();
        const auto pulse_text = view_->text("firing_pulse_textbox");
        if (pulse == 0) {
            view_->set_selection_highlight("firing_pulse_textbox", firing_page_brushes::red);
            view_->select_text("firing_pulse_textbox", 0, code_points(pulse_text));
            view_->set_foreground(status_text, firing_page_brushes::red);
            view_->set_text(status_text, pulse_refused_text());
            return;
        }
        view_->set_selection_highlight("firing_pulse_textbox", std::nullopt);
    }
    // The mark of an earlier refusal is removed before parsing, or it would remain after a command
    // that succeeds.
    view_->set_selection_highlight("manual_firing_command_text_box", std::nullopt);
    const auto text = view_->text("manual_firing_command_text_box");
    std::vector<std::uint16_t> known;
    for (const auto& unit : firing_units) {
        known.push_back(unit->firing_address());
    }
    const auto command = parse_manual_firing_command(text, action, pulse, known, cue_remap_list_->items());
    if (!command.success) {
        view_->focus("manual_firing_command_text_box");
        view_->set_selection_highlight("manual_firing_command_text_box", firing_page_brushes::red);
        // Selects from the error to the end of the text, counted in characters. For "1.1+9.1" with
        // the error at position 4, the length is 7 - 4 = 3 and "9.1" is selected.
        view_->select_text("manual_firing_command_text_box", command.error_position,
                           code_points(text) - command.error_position);
        view_->set_foreground(status_text, firing_page_brushes::red);
        view_->set_text(status_text, refused_text(command, code_points(text)));
        return;
    }
    if (transmit_manual_firing_command(command) && view_) {
        view_->set_foreground(status_text, firing_page_brushes::black);
        view_->set_text(status_text, sent_text(text, action, pulse));
    }
}

bool FiringPage::transmit_manual_firing_command(const manual_firing_command& command)
{
    {
        // Under the disarm's lock: a command is queued only while armed, ahead of any DISARM.
        const std::lock_guard lock(script_state_lock_);
        if (!system_armed_) {
            return false;
        }
        const double manual_time = manual_firing_clock_.time_get().time;
        manual_firing_payload broadcast;
        // Entries that cannot be put into a payload make the builder throw. That happens ahead of
        // the queueing, so the whole command is dropped and logged, and the caller gets false.
        try {
            broadcast = manual_firing_payload_build(command.manual_firing_entries, manual_time);
        } catch (const std::out_of_range& e) {
            dbg_log.log(std::string("Manual firing command not sent: ") + e.what());
            return false;
        }
        dbg_log.log("arm_tx_handler() manual_time: " + std::to_string(manual_time) +
                    ", sched_time_d: " + std::to_string(broadcast.time_seconds));
        firing_units_mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_SCHEDULE_ADD,
                                 std::move(broadcast.payload), false, 0, manual_broadcast_transmissions, true);
    }
    const auto start = manual_firing_start_clock_.time_get();
    // The first command starts the clock and is recorded as 0.0. A later one finds the clock
    // running and records its reading, for example 12.5, without starting it again.
    if (start.rate == 0.0) {
        manual_firing_start_clock_.start();
        manual_firing_last_clock_ = 0.0;
    } else {
        manual_firing_last_clock_ = start.time;
    }
    return true;
}

}  // namespace Skorvan
