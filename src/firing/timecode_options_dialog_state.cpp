/*
 * Keeps the state of four exclusive export choices. The constructor disables what the audio
 * channels do not allow and selects a starting choice; set_checked then keeps at most one choice
 * checked, and get_mode reads the answer. Lookups use a mode's value as its array index, so the
 * initialiser's order must match the enum's values.
 */
#include "firing/timecode_options_dialog_state.h"

namespace Skorvan {

timecode_options_dialog_state::timecode_options_dialog_state(std::int32_t show_audio_channels)
    : choices_{{{TIMECODE_OPTION_MONO}, {TIMECODE_OPTION_NONE}, {TIMECODE_OPTION_MULTI}, {TIMECODE_OPTION_MULTI_MONO}}}
{
    if (show_audio_channels <= 0) {
        choice_for(TIMECODE_OPTION_MONO).enabled = false;
        choice_for(TIMECODE_OPTION_MULTI).enabled = false;
        choice_for(TIMECODE_OPTION_MULTI_MONO).enabled = false;
        choice_for(TIMECODE_OPTION_NONE).checked = true;
        return;
    }
    // With a single channel the multi-channel file would have the same layout as the mono one.
    if (show_audio_channels == 1) {
        choice_for(TIMECODE_OPTION_MULTI).enabled = false;
    }
    choice_for(TIMECODE_OPTION_MONO).checked = true;
}

// The dialog lists its choices in the order of the modes' values.
const timecode_options_dialog_state::choice& timecode_options_dialog_state::choice_for(timecode_options mode) const
{
    return choices_.at(static_cast<std::size_t>(mode));
}

timecode_options_dialog_state::choice& timecode_options_dialog_state::choice_for(timecode_options mode)
{
    return choices_.at(static_cast<std::size_t>(mode));
}

bool timecode_options_dialog_state::set_checked(timecode_options mode, bool checked)
{
    auto& target = choice_for(mode);
    // Only checking is refused; unchecking a disabled choice succeeds.
    if (checked && !target.enabled) {
        return false;
    }
    if (checked) {
        // Clearing all choices before setting the target keeps the selection exclusive, even when
        // the target was already checked.
        for (auto& c : choices_) {
            c.checked = false;
        }
    }
    target.checked = checked;
    return true;
}

timecode_options timecode_options_dialog_state::get_mode() const
{
    // The multi-channel mode is not tested here because it is also the answer when nothing is
    // checked.
    for (const auto mode : {TIMECODE_OPTION_MONO, TIMECODE_OPTION_NONE, TIMECODE_OPTION_MULTI_MONO}) {
        if (choice_for(mode).checked) {
            return mode;
        }
    }
    return TIMECODE_OPTION_MULTI;
}

bool timecode_options_dialog_state::button_pressed(logic_dialog_result button)
{
    if (button == logic_dialog_result::primary) {
        primary_button_clicked();
    }
    return true;
}

}  // namespace Skorvan
