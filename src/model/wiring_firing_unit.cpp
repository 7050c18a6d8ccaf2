/*
 * Keeps a used flag for each cue terminal and, beside it, a count of the free ones. Taking and
 * giving back a terminal change both, so they agree only while those calls alternate for a given
 * terminal, and the search for a free terminal relies on that agreement.
 */
#include "model/wiring_firing_unit.h"

#include <stdexcept>
#include <string>

namespace Skorvan::DataModels {

wiring_firing_unit::wiring_firing_unit(std::int32_t cue_count)
    : unused_count(cue_count), cue_states(static_cast<std::size_t>(cue_count > 0 ? cue_count : 0), false)
{
}

std::int32_t wiring_firing_unit::get_unused_cue() const
{
    if (unused_count == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < cue_states.size(); ++i) {
        if (!cue_states[i]) {
            return static_cast<std::int32_t>(i);
        }
    }
    throw std::logic_error("Bad internal cue state");
}

std::size_t wiring_firing_unit::terminal_index(std::int32_t cue) const
{
    if (cue < 0 || static_cast<std::size_t>(cue) >= cue_states.size()) {
        throw std::out_of_range("Cue terminal " + std::to_string(cue) + " is outside the unit");
    }
    return static_cast<std::size_t>(cue);
}

void wiring_firing_unit::use_cue(std::int32_t cue)
{
    // The index is checked before anything changes, so a terminal outside the unit leaves flags
    // and count as they were.
    cue_states[terminal_index(cue)] = true;
    --unused_count;
}

void wiring_firing_unit::unuse_cue(std::int32_t cue)
{
    cue_states[terminal_index(cue)] = false;
    ++unused_count;
}

}  // namespace Skorvan::DataModels
