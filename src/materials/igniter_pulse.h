#pragma once

// The two igniters a firing pulse box offers beside it (the show import's and the firing page's
// manual pulse), and the pulse each needs. Checking an igniter's radio button writes its pulse
// into the box; a pulse typed into the box checks the igniter it belongs to, or neither.

#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

inline constexpr double ematch_pulse_seconds = 0.05;
inline constexpr double talon_pulse_seconds = 2.0;

// The pulse text the radio button tagged `tag` ("ematch", "talon") writes into the box; none for
// another tag.
std::optional<std::string> igniter_pulse_text(std::string_view tag);

// Checks the radio button of the igniter whose pulse `seconds` is and clears the other.
template <class View>
void check_igniter_of(View& view, double seconds)
{
    view.set_checked("igniter_used_ematch_radio_button", seconds == ematch_pulse_seconds);
    view.set_checked("igniter_used_talon_radio_button", seconds == talon_pulse_seconds);
}

}  // namespace Skorvan
