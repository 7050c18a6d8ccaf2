/*
 * Writes the enabled, checked, colour and tooltip settings of the firing page's controls from one
 * state value. firing_controls_state_apply sets the script controls and pin-board modes first,
 * then takes the armed or the disarmed branch, and ends with the test buttons. Later steps
 * overrule earlier ones, so the order matters. Nothing is remembered here between calls; the
 * safety toggles live in the view and are read back from it to choose between a usable and a
 * greyed button.
 */
#include "firing/firing_controls_state.h"

#include "devices/firing_unit.h"
#include "firing/firing_page_brushes.h"

#include <array>
#include <string_view>

namespace Skorvan {
namespace {

namespace brushes = firing_page_brushes;

constexpr std::array file_buttons{"open_firing_file", "open_finale_generic_csv_file", "open_skorvan_csv_file",
                                  "save_adjustments_file", "load_adjustments_file"};
constexpr std::array manual_controls{"manual_firing_command_fire_button", "manual_firing_command_on_button",
                                     "manual_firing_command_off_button", "manual_firing_command_text_box"};
// Enabled and disabled as one group. pin_board_arm_toggle is left out because it stays usable
// while the rest of the pin board is off.
constexpr std::array pin_board_controls{"pin_board_enable_all_radio_button",
                                        "pin_board_enable_unscripted_radio_button",
                                        "pin_board_enable_good_continuity_checkbox",
                                        "pin_board_group_mode_button",
                                        "pin_board_group_fire_button",
                                        "pin_board_action_fire_button",
                                        "pin_board_action_on_button",
                                        "pin_board_action_off_button"};
// The button, text and colour arrays run in parallel, and the index is also the action's value: 0
// fire, 1 on, 2 off. Reordering one of them alone would put the wrong colour or border on a
// button.
constexpr std::array pin_board_action_buttons{"pin_board_action_fire_button", "pin_board_action_on_button",
                                              "pin_board_action_off_button"};
constexpr std::array pin_board_action_texts{"pin_board_action_fire_textblock", "pin_board_action_on_textblock",
                                            "pin_board_action_off_textblock"};
constexpr std::array manual_buttons{"manual_firing_command_fire_button", "manual_firing_command_on_button",
                                    "manual_firing_command_off_button"};
constexpr std::array manual_texts{"manual_firing_command_fire_textblock", "manual_firing_command_on_textblock",
                                  "manual_firing_command_off_textblock"};
// Fire, on, off: each button has its lamp's colour as its face, with a text that reads on it.
constexpr std::array<std::uint32_t, 3> action_colours{brushes::red, brushes::yellow, brushes::black};
constexpr std::array<std::uint32_t, 3> action_text_colours{brushes::white, brushes::black, brushes::white};
// The pin board's actions it has not chosen keep their colour, pale, so the chosen one stands out.
constexpr std::array<std::uint32_t, 3> action_pale_colours{brushes::pale_red, brushes::pale_yellow, brushes::pale_gray};
// One past the last index, so it can match no button; colour_actions takes it to mean that all
// three faces are solid.
constexpr std::size_t no_chosen_action = 3;

// A template because the name lists differ in length, which is part of a std::array's type.
template <class Names>
void enable_all(firing_page_view_interface& view, const Names& names, bool enabled)
{
    for (const std::string_view name : names) {
        view.set_enabled(name, enabled);
    }
}

// Every face in its action's colour, or only the chosen one with the others pale.
void colour_actions(firing_page_view_interface& view, const std::array<const char*, 3>& buttons,
                    const std::array<const char*, 3>& texts, std::size_t chosen = no_chosen_action)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // With chosen 1, the on button is solid yellow while fire and off turn pale with black
        // text.
        const bool solid = chosen == no_chosen_action || chosen == i;
        view.set_background(buttons[i], solid ? action_colours[i] : action_pale_colours[i]);
        view.set_foreground(texts[i], solid ? action_text_colours[i] : brushes::black);
    }
}

// The look of buttons that cannot be used. It replaces the solid or pale faces that an earlier
// colour_actions call left in the view.
void grey_actions(firing_page_view_interface& view, const std::array<const char*, 3>& buttons,
                  const std::array<const char*, 3>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        view.set_background(buttons[i], brushes::transparent);
        view.set_foreground(texts[i], brushes::gray);
    }
}

void pin_board_modes(firing_page_view_interface& view, const firing_controls_state& state)
{
    // Whatever is not ALL is shown as the unscripted mode, so one of the two radio buttons is
    // checked in either case.
    const bool all = state.pin_board_cue_enable_mode == DataModels::PIN_BOARD_CUE_ENABLE_MODE_ALL;
    // The checked one first: radio buttons that exclude each other cannot all be unchecked.
    view.set_checked(all ? "pin_board_enable_all_radio_button" : "pin_board_enable_unscripted_radio_button", true);
    view.set_checked(all ? "pin_board_enable_unscripted_radio_button" : "pin_board_enable_all_radio_button", false);
    view.set_checked("pin_board_group_mode_button", state.pin_board_group_mode);
}

// Unchecks as well as disables, so a toggle that becomes usable again starts off and the operator
// has to flip it anew.
void switch_off(firing_page_view_interface& view, std::string_view toggle)
{
    view.set_checked(toggle, false);
    view.set_enabled(toggle, false);
}

void script_text_colour(firing_page_view_interface& view, std::uint32_t colour)
{
    view.set_foreground("script_arm_disarm_textblock", colour);
    view.set_foreground("script_arm_disarm_indicator", colour);
}

void apply_script_controls(firing_page_view_interface& view, const firing_controls_state& state)
{
    // Once script firing is armed, its button disables it again and needs no safety toggle.
    // Clearing the toggle here means that after leaving this state the button is greyed until the
    // toggle is flipped again.
    if (state.script_armed) {
        switch_off(view, "script_arm_disarm_enable_toggle");
        script_text_colour(view, brushes::black);
        view.set_enabled("script_arm_disarm_button", true);
        view.set_tooltip("script_arm_disarm_button", "Disable script firing");
        view.set_enabled("script_pause_resume_button", true);
        view.set_tooltip("script_pause_resume_button",
                         state.script_clock_runs ? "Pause script firing" : "Resume script firing");
        // Chosen by the same flag as the tooltip above, so the glyph and the tooltip change
        // together.
        view.set_text("script_pause_resume_indicator", DataModels::glyph_text(state.script_clock_runs ? 0xE769 : 0xE768));
    } else if (view.is_checked("script_arm_disarm_enable_toggle")) {
        // The toggle is flipped but script firing is not set up yet, so the button is offered in
        // red. This is provisional: the armed branch withdraws it when no file is loaded, and the
        // disarmed branch withdraws it always.
        script_text_colour(view, brushes::red);
        view.set_enabled("script_arm_disarm_button", true);
        view.set_tooltip("script_arm_disarm_button", "Set up script firing");
    } else {
        script_text_colour(view, brushes::gray);
        view.set_enabled("script_arm_disarm_button", false);
        view.set_enabled("script_pause_resume_button", false);
    }
}

void apply_pin_board(firing_page_view_interface& view, const firing_controls_state& state)
{
    // Reached only from apply_armed, so this toggle can be used only while the system is armed,
    // whether or not the pin board is enabled.
    view.set_enabled("pin_board_arm_toggle", true);
    enable_all(view, pin_board_controls, state.pin_board_enabled);
    if (!state.pin_board_enabled) {
        // Clears the red border of the last chosen action, which would otherwise stay around a
        // greyed button.
        for (const std::string_view button : pin_board_action_buttons) {
            view.set_border(button, brushes::transparent);
        }
        grey_actions(view, pin_board_action_buttons, pin_board_action_texts);
        return;
    }
    const auto action = static_cast<std::size_t>(state.pin_board_action);
    // The action serves as an array index below, so both ends are checked. A value without a
    // button of its own gets the plain colouring with none chosen.
    if (state.pin_board_action < CUEFIRE_ACTION_FIRE || action >= pin_board_action_buttons.size()) {
        colour_actions(view, pin_board_action_buttons, pin_board_action_texts);
        return;
    }
    colour_actions(view, pin_board_action_buttons, pin_board_action_texts, action);
    // Each border is written on every pass, so the mark moves off the previous action: action 2
    // leaves fire and on transparent and puts red around off.
    for (std::size_t i = 0; i < pin_board_action_buttons.size(); ++i) {
        view.set_border(pin_board_action_buttons[i], i == action ? brushes::red : brushes::transparent);
    }
}

void apply_armed(firing_page_view_interface& view, const firing_controls_state& state)
{
    enable_all(view, file_buttons, false);
    view.set_enabled("close_firing_file", false);
    // The arm button now disarms and must work without the toggle. With the toggle cleared, arming
    // again after a disarm takes a fresh flip.
    switch_off(view, "arm_button_enable_toggle");
    view.set_foreground("arm_disarm_textblock", brushes::black);
    view.set_enabled("arm_disarm_button", true);
    view.set_tooltip("arm_disarm_button", "Disarm the system");
    enable_all(view, manual_controls, true);
    colour_actions(view, manual_buttons, manual_texts);
    apply_pin_board(view, state);
    // apply_script_controls does not look at has_fire_file and may just have enabled the script
    // button, so without a file that is taken back here.
    if (!state.has_fire_file) {
        switch_off(view, "script_arm_disarm_enable_toggle");
        view.set_enabled("script_arm_disarm_button", false);
        view.set_enabled("script_pause_resume_button", false);
    } else if (!state.script_armed) {
        // While script firing is armed this is skipped, and the toggle stays off and disabled as
        // apply_script_controls left it.
        view.set_enabled("script_arm_disarm_enable_toggle", true);
    }
}

// Overrules what apply_script_controls set just before. It takes no state, so firing controls go
// off even if script_armed or pin_board_enabled is still set. The pin board's mode buttons keep
// their checked marks, as pin_board_modes set them, and are only disabled.
void apply_disarmed_firing_controls(firing_page_view_interface& view)
{
    enable_all(view, manual_controls, false);
    grey_actions(view, manual_buttons, manual_texts);
    switch_off(view, "script_arm_disarm_enable_toggle");
    view.set_enabled("script_arm_disarm_button", false);
    script_text_colour(view, brushes::gray);
    view.set_enabled("script_pause_resume_button", false);
    switch_off(view, "pin_board_arm_toggle");
    enable_all(view, pin_board_controls, false);
    for (const std::string_view button : pin_board_action_buttons) {
        view.set_border(button, brushes::transparent);
    }
    grey_actions(view, pin_board_action_buttons, pin_board_action_texts);
}

void apply_disarmed(firing_page_view_interface& view, const firing_controls_state& state)
{
    // While arming runs the files and adjustments stay as arming took them.
    enable_all(view, file_buttons, !state.arming);
    // Closing also needs a loaded file, which is why this button is not in file_buttons.
    view.set_enabled("close_firing_file", !state.arming && state.has_fire_file);
    apply_disarmed_firing_controls(view);
    // Enabled without being unchecked, unlike the firing toggles, because the operator's setting
    // is read from it below.
    view.set_enabled("arm_button_enable_toggle", true);
    // Pressing the button while arming runs stops it and disarms, so it stays usable then.
    if (state.arming) {
        view.set_enabled("arm_disarm_button", true);
        view.set_foreground("arm_disarm_textblock", brushes::red);
        view.set_tooltip("arm_disarm_button", "Disarm the system");
    } else if (view.is_checked("arm_button_enable_toggle")) {
        view.set_enabled("arm_disarm_button", true);
        view.set_foreground("arm_disarm_textblock", brushes::red);
        view.set_tooltip("arm_disarm_button", "Arm the system");
    } else {
        view.set_foreground("arm_disarm_textblock", brushes::gray);
        view.set_enabled("arm_disarm_button", false);
    }
}

}  // namespace

// The toggles are read only during this call, so it has to run again after the operator flips one
// for the buttons to follow.
void firing_controls_state_apply(firing_page_view_interface& view, const firing_controls_state& state)
{
    // Must come before the armed and disarmed branches. With the script toggle still checked on a
    // disarmed system, this enables the script button and apply_disarmed then disables it; the
    // other way round it would stay usable.
    apply_script_controls(view, state);
    pin_board_modes(view, state);
    if (state.system_armed) {
        apply_armed(view, state);
    } else {
        apply_disarmed(view, state);
    }
    // Cue and load tests make the units drive current through their cues: never near armed units.
    const bool live = state.system_armed || state.arming;
    view.set_enabled("do_cue_test", !live);
    view.set_enabled("do_load_test", !live);
    // Unlike the two tests, this stays usable while armed and is locked only during the arming
    // sequence.
    view.set_enabled("check_state", !state.arming);
}

}  // namespace Skorvan
