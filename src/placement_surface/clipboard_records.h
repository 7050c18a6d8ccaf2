#pragma once

// The records the script page's clipboard keeps of copied site-plan items and timeline objects.
// They live only in memory (clipboard_list) and are never written to a file. Site-plan records
// hold their left and top (a line: its end points) relative to the top left corner of everything
// copied together; they share the item's own colour, position, sequence and file objects.

#include "model/colour.h"
#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "model/sequence.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {

using position_safety_group_list = std::vector<std::shared_ptr<DataModels::position_safety_group_item>>;

struct clipboard_script {
    double t = 0.0;  // seconds after the earliest copied timeline object
};

struct clipboard_audio_file : clipboard_script {
    std::optional<std::filesystem::path> audio_file;
};

struct clipboard_sequence : clipboard_script {
    std::shared_ptr<DataModels::sequence> s;
    position_safety_group_list position_safety_groups;
};

// What a copied ellipse, image, rectangle and text keep alike: their box, tooltip, z order and
// whether the user may move them.
struct clipboard_boxed_item {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::string tooltip_text;
    double z_order = 0.0;
    bool interaction_allowed = true;
};

struct clipboard_bordered_shape : clipboard_boxed_item {
    double border_thickness = 0.0;
    DataModels::colour border_colour;
    DataModels::colour background_colour;
};

struct clipboard_ellipse : clipboard_bordered_shape {};

struct clipboard_image : clipboard_boxed_item {
    std::optional<std::filesystem::path> image_file;
};

struct clipboard_line {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    std::string tooltip_text;
    double z_order = 0.0;
    bool interaction_allowed = true;
    DataModels::colour line_colour;
    std::int32_t stroke_style_id = 0;
    double stroke_thickness = 0.0;
};

struct clipboard_position {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool interaction_allowed = true;
    std::shared_ptr<DataModels::position> p;
    DataModels::colour marker_colour;
    bool show_position_name = false;
    position_safety_group_list position_safety_groups;
};

struct clipboard_rectangle : clipboard_bordered_shape {
    double top_left_radius = 0.0;
    double bottom_left_radius = 0.0;
    double top_right_radius = 0.0;
    double bottom_right_radius = 0.0;
};

struct clipboard_text : clipboard_boxed_item {
    std::string font_family;
    double font_size = 0.0;
    DataModels::colour font_colour;
    std::int32_t font_weight = 400;
    std::int32_t font_style = 0;
    std::int32_t text_decoration = 0;
    std::int32_t text_alignment = 0;
    std::int32_t text_wrapping = 1;
    std::string text;
};

}  // namespace Skorvan::PlacementSurface
