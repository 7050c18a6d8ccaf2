/*
 * Checks the two text boxes and mirrors the result in the primary button and the error images. A
 * check first clears earlier errors, then reads the id, then the pulse, and stops at the first
 * that fails. Pulse box and radio buttons update each other, so a shared flag silences their
 * handlers during the dialog's own writes.
 */
#include "materials/finale3dcsv_dialog.h"

#include "devices/wire_milliseconds.h"
#include "model/number_formatter.h"
#include "model/number_parser.h"

namespace Skorvan {

void finale3dcsv_dialog::attach_view(finale3dcsv_dialog_view_interface* view)
{
    view_ = view;
    update_content();
}

void finale3dcsv_dialog::clear_errors()
{
    view_->set_primary_button_enabled(true);
    view_->set_visible("ffid_err_image", false);
    view_->set_visible("firing_pulse_err_image", false);
}

void finale3dcsv_dialog::update_content()
{
    if (!view_) {
        return;
    }
    clear_errors();
    const auto id = DataModels::number_parser::parse_integer(view_->text("ffid_text_box"));
    if (!id || *id < 0 || *id > 65535) {
        view_->set_primary_button_enabled(false);
        view_->set_visible("ffid_err_image", true);
        return;
    }
    firing_file_id = static_cast<std::uint16_t>(*id);
    const auto pulse = DataModels::number_parser::parse_decimal(view_->text("firing_pulse_textbox"));
    if (pulse) {
        firing_pulse = *pulse;
        // A negative pulse is replaced in the box too: -0.5 becomes 0 and then takes the range
        // test below. The flag keeps the change handler from starting a second check.
        if (firing_pulse < 0.0) {
            firing_pulse = 0.0;
            igniter_used_ignore_events_ = true;
            view_->set_text("firing_pulse_textbox", DataModels::general_number_text(firing_pulse));
            igniter_used_ignore_events_ = false;
        }
    }
    if (!pulse || !is_wire_firing_pulse(firing_pulse)) {
        view_->set_primary_button_enabled(false);
        view_->set_visible("firing_pulse_err_image", true);
        return;
    }
    igniter_used_radio_buttons_set();
}

void finale3dcsv_dialog::igniter_used_radio_buttons_set()
{
    igniter_used_ignore_events_ = true;
    check_igniter_of(*view_, firing_pulse);
    igniter_used_ignore_events_ = false;
}

void finale3dcsv_dialog::igniter_used_radio_checked(std::string_view tag)
{
    if (!view_ || igniter_used_ignore_events_) {
        return;
    }
    igniter_used_ignore_events_ = true;
    if (auto text = igniter_pulse_text(tag)) {
        view_->set_text("firing_pulse_textbox", std::move(*text));
    }
    igniter_used_ignore_events_ = false;
    // The box's handler was silenced during the write, so the new pulse is read and checked here.
    update_content();
}

void finale3dcsv_dialog::firing_pulse_textbox_changed()
{
    if (view_ && !igniter_used_ignore_events_) {
        update_content();
    }
}

}  // namespace Skorvan
