#pragma once

#include "devices/fire_file_follower.h"
#include "devices/firing_unit.h"
#include "model/cue_ignore_entry.h"
#include "model/cue_remap_entry.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Skorvan {
class unit_protocol_mux;
}

namespace Skorvan::DataModels {

// Ties one firing unit to the firing page's adjustments and the loaded show for the test view.
// The firing page fills the public fields and sets the file again when a show is loaded or closed.
class firing_unit_test_data final : public fire_file_follower {
public:
    firing_unit_test_data() = default;

    unit_protocol_mux* firing_units_mux = nullptr;
    std::shared_ptr<firing_unit> firing_unit_state;
    std::shared_ptr<observable_collection<cue_ignore_entry>> cue_ignore_list;
    std::shared_ptr<observable_collection<cue_remap_entry>> cue_remap_list;

    // Every record, in order, whose unit's effective firing address is `firing_address`.
    static std::vector<std::shared_ptr<firing_unit_test_data>> find_test_data_for_firing_address(
        std::span<const std::shared_ptr<firing_unit_test_data>> test_data, std::uint16_t firing_address);
    static std::vector<std::shared_ptr<firing_unit_test_data>> find_test_data_for_firing_address(
        const observable_collection<firing_unit_test_data>& test_data, std::uint16_t firing_address)
    {
        return find_test_data_for_firing_address(std::span(test_data.items()), firing_address);
    }
};

}  // namespace Skorvan::DataModels
