/*
 * Maps an igniter tag to its pulse as text for a box; matching is exact, and an unknown tag gives
 * none.
 */
#include "materials/igniter_pulse.h"

#include "model/number_formatter.h"

namespace Skorvan {

std::optional<std::string> igniter_pulse_text(std::string_view tag)
{
    if (tag == "ematch") {
        return DataModels::general_number_text(ematch_pulse_seconds);
    }
    if (tag == "talon") {
        return DataModels::general_number_text(talon_pulse_seconds);
    }
    return std::nullopt;
}

}  // namespace Skorvan
