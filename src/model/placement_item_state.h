#pragma once

#include "model/colour.h"
#include "model/placement_item_type.h"
#include "model/trajectory_zone_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::PlacementSurface {

// The flat saved form of one site-plan item. One record type serves every kind of item; each kind
// fills only its own fields and leaves the rest as a new record has them: 0 in every number, false
// in both flags, no texts and no colours. Members are stored in the order declared here.
struct placement_item_state {
    placement_item_type type = placement_item_type_audio_waveform;
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double z_order = 0.0;
    std::optional<std::string> tooltip_text;
    bool interaction_allowed = false;
    double top_left_radius = 0.0;
    double bottom_left_radius = 0.0;
    double top_right_radius = 0.0;
    double bottom_right_radius = 0.0;
    double border_thickness = 0.0;
    std::optional<DataModels::colour> border_colour;
    std::optional<DataModels::colour> background_colour;
    std::optional<std::string> image_file;
    double width_tick = 0.0;
    double height_tick = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    std::optional<DataModels::colour> line_colour;
    std::int32_t stroke_style_id = 0;
    double stroke_thickness = 0.0;
    std::optional<std::string> cause;
    trajectory_zone_types zone = trajectory_zone_type_muzzle_break;
    std::optional<std::string> position_name;
    std::optional<DataModels::colour> position_marker_colour;
    bool show_position_name = false;
    std::optional<std::string> font_family;
    double font_size = 0.0;
    std::optional<DataModels::colour> font_colour;
    std::int32_t font_weight = 0;
    std::int32_t font_style = 0;
    std::int32_t text_decoration = 0;
    std::int32_t text_alignment = 0;
    std::int32_t text_wrapping = 0;
    // The text as entered, merge tags unexpanded.
    std::optional<std::string> text;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    friend bool operator==(const placement_item_state&, const placement_item_state&) = default;
};

}  // namespace Skorvan::PlacementSurface
