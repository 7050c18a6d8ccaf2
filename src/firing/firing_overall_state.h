#pragma once

// The one line the firing crew reads first: what the system and the units are. The first rule
// that holds wins; every text is red but "DISARMED", which is white.
//
//     arming runs                                   "ARMING n%"  (n = stage / stages x 100, truncated)
//     armed, every unit armed and complete          "ARMED"
//     armed, some unit armed                        "ARMED - INCOMPLETE"
//     armed, no unit armed                          "NO UNIT ARMED"
//     not armed, some unit last reported armed      "NOT DISARMED"
//     otherwise                                     "DISARMED"
//
// While armed a unit that stopped answering counts as not armed: nobody knows it is. While not
// armed it keeps its last reported state until a status shows it disarmed: it may still be armed.

#include <cstdint>
#include <span>
#include <string>

namespace Skorvan {

struct firing_overall_unit {
    bool armed = false;     // its last status reported it armed
    bool silent = false;    // its last request went unanswered
    bool complete = false;  // the last arming left it the whole show
};

struct firing_overall_inputs {
    double stage = -1.0;
    double stages = -1.0;  // above 0 only while arming runs
    std::string stage_title;
    bool system_armed = false;
    std::span<const firing_overall_unit> units;
};

struct firing_overall_state {
    std::string text;
    std::uint32_t foreground = 0;  // ARGB

    bool operator==(const firing_overall_state&) const = default;
};

firing_overall_state firing_overall_state_get(const firing_overall_inputs& inputs);

}  // namespace Skorvan
