/*
 * Reduces arming progress, the armed flag and the units' last known states to one text and colour,
 * returning at the first test that holds, so the order of the tests is their priority.
 */
#include "firing/firing_overall_state.h"

#include "firing/firing_page_brushes.h"

#include <algorithm>
#include <cmath>

namespace Skorvan {

firing_overall_state firing_overall_state_get(const firing_overall_inputs& in)
{
    namespace brushes = firing_page_brushes;
    if (in.stages > 0.0) {
        // Stage 1 of 3 gives 33.3 and shows 33%. The test above also keeps a zero or unset stage
        // count out of the division.
        const auto percent = static_cast<long long>(std::trunc(in.stage / in.stages * 100.0));
        return {in.stage_title + " " + std::to_string(percent) + "%", brushes::red};
    }
    if (in.system_armed) {
        const auto armed_now = [](const firing_overall_unit& u) { return u.armed && !u.silent; };
        // all_of is true for an empty range, so without the empty() test a system with no units
        // would read "ARMED".
        const bool all = !in.units.empty() && std::all_of(in.units.begin(), in.units.end(), [&](const auto& u) {
            return armed_now(u) && u.complete;
        });
        if (all) {
            return {"ARMED", brushes::red};
        }
        if (std::any_of(in.units.begin(), in.units.end(), armed_now)) {
            return {"ARMED - INCOMPLETE", brushes::red};
        }
        return {"NO UNIT ARMED", brushes::red};
    }
    if (std::any_of(in.units.begin(), in.units.end(), [](const auto& u) { return u.armed; })) {
        return {"NOT DISARMED", brushes::red};
    }
    return {"DISARMED", brushes::white};
}

}  // namespace Skorvan
