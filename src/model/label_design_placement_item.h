#pragma once

#include "model/colour.h"
#include "model/placement_item_type.h"

#include <optional>
#include <string>

namespace Skorvan::DataModels {

// One item of a label page design: the stored form of a site-plan canvas item. Lengths are
// millimetres; the rectangle, image and graticule fields are used by those kinds only.
class label_design_placement_item {
public:
    label_design_placement_item() = default;
    label_design_placement_item(const label_design_placement_item&) = default;
    label_design_placement_item& operator=(const label_design_placement_item&) = default;

    friend bool operator==(const label_design_placement_item&, const label_design_placement_item&) = default;

    PlacementSurface::placement_item_type type = PlacementSurface::placement_item_type_audio_waveform;
    double left = 0;
    double top = 0;
    double width = 0;
    double length = 0;  // the height
    double z_order = 0;
    std::optional<std::string> tooltip_text;
    bool interaction_allowed = false;
    double border_thickness = 0;
    double top_left_radius = 0;
    double bottom_left_radius = 0;
    double top_right_radius = 0;
    double bottom_right_radius = 0;
    std::optional<colour> border_colour;
    std::optional<colour> background_colour;
    std::string image_file;
    double width_tick = 0;
    double length_tick = 0;
};

}  // namespace Skorvan::DataModels
