/*
 * Adds four radius boxes and two colour pickers to the bordered shape dialog, and copies the typed
 * radii into the public members when the fields are checked. The base reads the shared values, so
 * only the radii are handled here.
 */
#include "placement_surface/rectangle_placement_item_setup_dialog.h"

#include <utility>

namespace Skorvan {

rectangle_placement_item_setup_dialog::rectangle_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    double border_thickness, double top_left_radius, double bottom_left_radius, double top_right_radius,
    double bottom_right_radius, const DataModels::colour& border_colour, const DataModels::colour& background_colour)
    : bordered_shape_setup_dialog("Rectangle setup", left, top, width, height, std::move(tooltip_text), z_order,
                                  interaction, border_thickness),
      top_left_radius(top_left_radius), bottom_left_radius(bottom_left_radius), top_right_radius(top_right_radius),
      bottom_right_radius(bottom_right_radius)
{
    // In this body the names mean the constructor's parameters, which hide the members of the same
    // name. The names in quotes must match those in check_own_fields, which finds the boxes by
    // them.
    add_number_box("top_left_radius", top_left_radius);
    add_number_box("bottom_left_radius", bottom_left_radius);
    add_number_box("top_right_radius", top_right_radius);
    add_number_box("bottom_right_radius", bottom_right_radius);
    add_colour_pickers(border_colour, background_colour);
}

bool rectangle_placement_item_setup_dialog::check_own_fields()
{
    // Each pair holds a pointer, so the loop writes the member itself. A radius of 0 passes. The
    // first failure ends the loop but earlier values stay stored: with 2 and then -1,
    // top_left_radius becomes 2 and bottom_left_radius keeps its old value.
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
