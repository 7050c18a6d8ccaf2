#pragma once

#include "firing/timecode_options.h"
#include "platform/logic_dialog_service.h"

#include <array>
#include <cstdint>

namespace Skorvan {

// What the timecode options dialog shows and answers, kept apart from its widgets: which of the
// four exclusive choices are offered and selected, and whether the export button is enabled. A
// page shows it through the logic dialog service and reads get_mode once it was confirmed.
class timecode_options_dialog_state final : public logic_dialog {
public:
    struct choice {
        timecode_options mode;
        bool enabled = true;
        bool checked = false;
    };
    // In the dialog's order: mono, timecode only, multi, multi-mono.
    using choices = std::array<choice, 4>;

    // Offers what `show_audio_channels` allows: without audio only the timecode alone (selected),
    // with mono audio everything but the multi-channel file. With audio the mono choice starts
    // selected.
    explicit timecode_options_dialog_state(std::int32_t show_audio_channels);

    const choices& all_choices() const { return choices_; }
    const choice& choice_for(timecode_options mode) const;
    bool primary_button_enabled() const { return primary_button_enabled_; }

    // The user checks (or a radio group unchecks) a choice; checking one unchecks the others. A
    // disabled choice cannot be checked: false, nothing changes.
    bool set_checked(timecode_options mode, bool checked);

    // The selected mode; with nothing selected, the multi-channel file.
    timecode_options get_mode() const;

    void clear_errors() { primary_button_enabled_ = true; }
    void primary_button_clicked() { clear_errors(); }

    // Every button closes the dialog; only the primary one means export.
    bool button_pressed(logic_dialog_result button) override;

private:
    choice& choice_for(timecode_options mode);

    choices choices_;
    bool primary_button_enabled_ = true;
};

}  // namespace Skorvan
