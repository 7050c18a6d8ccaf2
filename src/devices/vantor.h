#pragma once

#include "devices/radio_firing_unit.h"

namespace Skorvan::DataModels {

// The vantor firing unit: reports battery and arm levels in percent and a load-test verdict, and
// tests cue continuity only.
class vantor final : public radio_firing_unit {
public:
    vantor(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
           ui_dispatcher& dispatcher, const monotonic_time_source& clock = monotonic_time_source::system());

    // The base summary, with the battery level in percent and the load-test glyph of this model.
    battery_quality_result battery_quality_result_get() const override;
};

}  // namespace Skorvan::DataModels
