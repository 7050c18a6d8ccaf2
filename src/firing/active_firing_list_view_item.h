#pragma once

// What one row of the active firing list shows: its texts and the background that tells the crew
// where the cue stands in its firing. The Qt delegate draws exactly this.
//
//     const auto row = active_firing_list_view_item::display(data);
//     paint(row.background, row.fire_time, ...);

#include "model/firing_file_time_line_view_data.h"

#include <cstdint>
#include <string>

namespace Skorvan {

struct active_firing_list_view_item {
    // ARGB.
    static constexpr std::uint32_t enabled_background = 0x00FFFFFF;          // Transparent
    static constexpr std::uint32_t safety_disabled_background = 0xFF90EE90;  // LightGreen
    static constexpr std::uint32_t lifting_background = 0xFFFFA500;          // Orange
    static constexpr std::uint32_t firing_background = 0xFFFF0000;           // Red
    static constexpr std::uint32_t fired_background = 0xFFDB7093;            // PaleVioletRed

    std::uint32_t background = enabled_background;
    std::string fire_time;
    std::string cue_time;
    std::string material_desc;
    std::string position_name;
    // Empty lists are not shown at all.
    std::string material_safety_groups;
    std::string position_safety_groups;
    bool switch_icon = false;  // else the fired-material icon

    static active_firing_list_view_item display(const DataModels::firing_file_time_line_view_data& row);
    // The background alone: it changes with every move of the script clock.
    static std::uint32_t row_background(const DataModels::firing_file_time_line_view_data& row);
};

}  // namespace Skorvan
