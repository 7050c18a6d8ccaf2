#pragma once

#include "model/wiring_firing_unit.h"

namespace Skorvan::DataModels {

// The 16-terminal unit model, the one kind the wiring plan creates.
class wiring_firing_unit_quellix : public wiring_firing_unit {
public:
    static constexpr std::int32_t cues_supported = 16;

    wiring_firing_unit_quellix() : wiring_firing_unit(cues_supported) {}

    std::int32_t get_cue_count() const override { return cues_supported; }
    std::string get_firing_unit_model() const override { return "QUELLIX"; }
};

}  // namespace Skorvan::DataModels
