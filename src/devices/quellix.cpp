/*
 * Passes quellix_status_layout to the radio_firing_unit constructor, so the shared base reads
 * statuses in this unit's layout.
 */
#include "devices/quellix.h"

namespace Skorvan::DataModels {

quellix::quellix(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
                 ui_dispatcher& dispatcher, const monotonic_time_source& clock)
    : radio_firing_unit(dbg_log, unit_address, firing_unit_mux, dispatcher, quellix_status_layout, clock)
{
}

}  // namespace Skorvan::DataModels
