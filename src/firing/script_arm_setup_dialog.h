#pragma once

// The dialog in which the operator chooses the clock that drives the show and how it starts: the
// computer's clock (now, or at a chosen local date and time, from a chosen script time), FSK
// timecode or SMPTE timecode. It only collects and checks the choices; the firing page arms with
// them when the primary button succeeds.
//
//     script_arm_setup_dialog dialog(wall);
//     dialog.attach_view(&view);
//     if (dialog.primary_button_click()) { page.script_arm(dialog.result()); }   // else it stays open

#include "firing/script_arm_setup.h"
#include "model/time_source.h"
#include "platform/logic_dialog_service.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

struct calendar_date {
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1..12
    std::int32_t day = 0;    // 1..31
};

struct clock_time_of_day {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
};

// Controls by their element names: `clock_type_pivot`, `script_clock_start_at_textbox`,
// `start_now_radio_button`, `start_at_radio_button`, `start_at_date_picker`,
// `start_at_time_picker`, the FSK and SMPTE radio buttons, `smpte_align_hh`/`_mm`/`_ss`, the
// three error images and `primary_button`.
class script_arm_setup_dialog_view_interface {
public:
    virtual ~script_arm_setup_dialog_view_interface() = default;

    virtual std::string text(std::string_view element) const = 0;
    // Only a checked state counts; unchecked and undetermined do not.
    virtual bool is_checked(std::string_view element) const = 0;
    // The selected page of a pivot or position in a list; none without a selection.
    virtual std::optional<std::int32_t> selected_index(std::string_view element) const = 0;
    virtual std::optional<calendar_date> selected_date(std::string_view element) const = 0;
    virtual std::optional<clock_time_of_day> selected_time(std::string_view element) const = 0;
    virtual void set_visible(std::string_view element, bool visible) = 0;
    // Captions of the start choices and of the primary button.
    virtual void set_text(std::string_view element, std::string text) = 0;
    virtual void set_primary_button_enabled(bool enabled) = 0;
};

class script_arm_setup_dialog final : public logic_dialog {
public:
    explicit script_arm_setup_dialog(const wall_time_source& wall);

    // logic_dialog: the primary button checks; every other way out closes without arming.
    bool button_pressed(logic_dialog_result button) override
    {
        return button != logic_dialog_result::primary || primary_button_click();
    }

    // The computer clock's "start now" starts the show clock the moment the dialog is confirmed,
    // so its caption and the primary button's say so.
    static constexpr std::string_view start_now_text = "Start now";
    static constexpr std::string_view start_at_text = "Start at a date and time";
    static constexpr std::string_view confirm_text = "Confirm";
    static constexpr std::string_view confirm_start_now_text = "Confirm and start the clock now";

    void attach_view(script_arm_setup_dialog_view_interface* view);
    // The chosen clock page or start choice changed: the captions follow.
    void choices_changed();
    void clear_errors();
    // Checks and stores the choices: true when the dialog may close with the primary result,
    // false when a check failed and its error image shows.
    bool primary_button_click();
    // Closes without arming, whatever was entered.
    void secondary_button_click() {}

    const script_arm_setup& result() const { return result_; }

private:
    bool computer_clock_choices();
    bool smpte_choices();
    bool fail(std::string_view error_image);

    const wall_time_source& wall_;
    script_arm_setup_dialog_view_interface* view_ = nullptr;
    script_arm_setup result_;
};

}  // namespace Skorvan
