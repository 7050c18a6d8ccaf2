#pragma once

// The script's firing pulse as the user types it, and the igniter it stands for. An e-match
// needs 0.05 s, a talon 2 s; any other pulse is the user's own and checks neither igniter.

#include <optional>
#include <string_view>

namespace Skorvan {

enum class igniter_kind { none, ematch, talon };

struct firing_pulse_reading {
    double pulse = 0.0;  // seconds
    igniter_kind igniter = igniter_kind::none;
};

inline constexpr double ematch_pulse_s = 0.05;
inline constexpr double talon_pulse_s = 2.0;

// None for a text that is no number or a pulse not above 0: a unit cannot fire on that, so the
// last good pulse stays.
std::optional<firing_pulse_reading> firing_pulse_read(std::string_view text);

// The pulse an igniter radio button's tag ("ematch", "talon") writes; none for any other tag.
std::optional<double> igniter_pulse_of_tag(std::string_view tag);

}  // namespace Skorvan
