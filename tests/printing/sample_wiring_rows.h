#pragma once

// Wiring rows for the printed-report tests and tools: positions of eight cues, firing addresses of
// sixteen, and cakes and shells in turn, so every column of the wiring report holds varied text.

#include "model/wiring_connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline std::vector<std::shared_ptr<DataModels::wiring_connection>> sample_wiring_rows(int count)
{
    std::vector<std::shared_ptr<DataModels::wiring_connection>> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<DataModels::wiring_connection>();
        row->set_position_name("Front " + std::to_string(i / 8 + 1));
        row->set_firing_address(static_cast<std::uint16_t>(i / 16));
        row->set_cue_terminal(i % 16);
        row->set_angle(45.0 + (i % 5) * 22.5);
        row->set_using_descriptive_angles(true);
        row->set_material_part_number(std::string("CK-") + std::to_string(300 + i % 12));
        row->set_material_type(std::string(i % 3 == 0 ? "Cake" : "Shell"));
        row->set_material_calibre(i % 3 == 0 ? 30 : 75);
        row->set_material_shots(i % 3 == 0 ? 25 : 1);
        row->set_material_description(std::string(i % 3 == 0 ? "Red peony cake" : "Gold willow shell"));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace Skorvan::testing
