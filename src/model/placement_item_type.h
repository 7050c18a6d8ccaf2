#pragma once

#include <cstdint>

namespace Skorvan::PlacementSurface {

// The kind of a canvas item. The values are stored in saved site-plan records, so they never change.
enum placement_item_type : std::int32_t {
    placement_item_type_unknown = -1,
    placement_item_type_audio_waveform = 0,
    placement_item_type_cue = 1,
    placement_item_type_ellipse = 2,
    placement_item_type_graticule = 3,
    placement_item_type_image = 4,
    placement_item_type_line = 5,
    placement_item_type_marker = 6,
    placement_item_type_pause_point = 7,
    placement_item_type_position = 8,
    placement_item_type_rectangle = 9,
    placement_item_type_sequence = 10,
    placement_item_type_text = 11,
    placement_item_type_trajectory_zone = 12,
};

}  // namespace Skorvan::PlacementSurface
