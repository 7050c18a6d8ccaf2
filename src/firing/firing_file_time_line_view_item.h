#pragma once

// What one row of the show time line shows: a cue with where it is wired and what it fires, or a
// pause point. Rows alternate their background by their place in the time line.

#include "model/firing_file_time_line_view_data.h"

#include <cstdint>
#include <string>

namespace Skorvan {

struct firing_file_time_line_view_item {
    // ARGB.
    static constexpr std::uint32_t odd_background_colour = 0xFFD3D3D3;  // LightGray
    static constexpr std::uint32_t even_background_colour = 0x00FFFFFF;  // Transparent

    std::uint32_t background = even_background_colour;
    std::string time;
    bool pause_point = false;  // shows pause_point_text_box; else the cue panel
    std::string pause_point_text_box;
    std::string part_description;
    std::string firing_address;
    std::string cue_number;
    std::string position_name;
    std::string angle;
    std::string part_number;
    std::string part_label;
    std::string material_safety_groups;
    std::string position_safety_groups;
    bool switch_icon = false;  // else the fired-material icon

    static firing_file_time_line_view_item display(const DataModels::firing_file_time_line_view_data& row);
};

}  // namespace Skorvan
