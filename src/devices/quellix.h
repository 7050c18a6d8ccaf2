#pragma once

#include "devices/quellix_calibration_data.h"
#include "devices/radio_firing_unit.h"

namespace Skorvan::DataModels {

// The quellix firing unit: measures each cue's resistance and can switch cues on and off. Its
// status has no battery or arm percentages and no load-test verdict, so its load-test summary
// reads "Unknown" once a load test has been counted.
class quellix final : public radio_firing_unit {
public:
    quellix(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
            ui_dispatcher& dispatcher, const monotonic_time_source& clock = monotonic_time_source::system());

    bool supports_switch_operations() const override { return true; }
};

}  // namespace Skorvan::DataModels
