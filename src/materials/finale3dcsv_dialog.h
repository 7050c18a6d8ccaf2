#pragma once

// The options of a Finale 3D CSV import, which the file's columns do not give: the fire file id
// and the firing pulse of every cue. The primary button can be pressed only while both boxes read
// well; the firing page imports with `firing_file_id` and `firing_pulse` after it.
//
//     finale3dcsv_dialog dialog;
//     dialog.attach_view(&widgets);      // the dialog has loaded: the boxes are read
//     dialog.ffid_text_box_changed();    // on every edit of the id box

#include "materials/igniter_pulse.h"
#include "platform/logic_dialog_service.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Skorvan {

// Elements: `ffid_text_box`, `ffid_err_image`, `firing_pulse_textbox`, `firing_pulse_err_image`,
// `igniter_used_ematch_radio_button`, `igniter_used_talon_radio_button`.
class finale3dcsv_dialog_view_interface {
public:
    virtual ~finale3dcsv_dialog_view_interface() = default;

    virtual std::string text(std::string_view element) const = 0;
    virtual void set_text(std::string_view element, std::string text) = 0;
    virtual void set_checked(std::string_view element, bool checked) = 0;
    virtual void set_visible(std::string_view element, bool visible) = 0;
    virtual void set_primary_button_enabled(bool enabled) = 0;
};

class finale3dcsv_dialog final : public logic_dialog {
public:
    finale3dcsv_dialog() = default;

    // logic_dialog: neither button checks anything; the primary one can only be pressed while
    // both boxes read well.
    bool button_pressed(logic_dialog_result) override { return true; }

    std::uint16_t firing_file_id = 0;
    double firing_pulse = ematch_pulse_seconds;

    // The dialog has loaded: from here on its handlers read the boxes.
    void attach_view(finale3dcsv_dialog_view_interface* view);
    void update_content();
    void clear_errors();
    void igniter_used_radio_buttons_set();
    // A radio button was checked; `tag` is "ematch" or "talon".
    void igniter_used_radio_checked(std::string_view tag);
    void firing_pulse_textbox_changed();
    void ffid_text_box_changed() { update_content(); }

private:
    finale3dcsv_dialog_view_interface* view_ = nullptr;
    bool igniter_used_ignore_events_ = false;
};

}  // namespace Skorvan
