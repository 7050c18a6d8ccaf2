#include "placement_surface/rectangle_placement_item_setup_dialog.h"

namespace Skorvan {

rectangle_placement_item_setup_dialog::rectangle_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    double border_thickness, double top_left_radius, double bottom_left_radius, double top_right_radius,
    double bottom_right_radius, const DataModels::colour& border_colour, const DataModels::colour& background_colour)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), border_thickness(border_thickness), top_left_radius(top_left_radius),
      bottom_left_radius(bottom_left_radius), top_right_radius(top_right_radius),
      bottom_right_radius(bottom_right_radius)
{
    add_box_fields(left, top, width, height);
    add_number_box("border_thickness", border_thickness);
    add_number_box("top_left_radius", top_left_radius);
    add_number_box("bottom_left_radius", bottom_left_radius);
    add_number_box("top_right_radius", top_right_radius);
    add_number_box("bottom_right_radius", bottom_right_radius);
    add_picker("border_colour_picker", border_colour);
    add_picker("background_colour_picker", background_colour);
    clear_errors();
}

bool rectangle_placement_item_setup_dialog::check_fields()
{
    if (!read_box_fields(left, top, width, height)) {
        return false;
    }
    const auto thickness =
        read_number("border_thickness", [this](double v) { return v < 0.0 || v > height || v > width; });
    if (!thickness) {
        return false;
    }
    border_thickness = *thickness;
    for (auto [name, target] : {std::pair{"top_left_radius", &top_left_radius},
                                std::pair{"bottom_left_radius", &bottom_left_radius},
                                std::pair{"top_right_radius", &top_right_radius},
                                std::pair{"bottom_right_radius", &bottom_right_radius}}) {
        const auto radius = read_number(name, is_negative);
        if (!radius) {
            return false;
        }
        *target = *radius;
    }
    return true;
}

}  // namespace Skorvan
