#include "placement_surface/ellipse_placement_item_setup_dialog.h"

namespace Skorvan {

ellipse_placement_item_setup_dialog::ellipse_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    double border_thickness, const DataModels::colour& border_colour, const DataModels::colour& background_colour)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), border_thickness(border_thickness)
{
    add_box_fields(left, top, width, height);
    add_number_box("border_thickness", border_thickness);
    add_picker("border_colour_picker", border_colour);
    add_picker("background_colour_picker", background_colour);
    clear_errors();
}

bool ellipse_placement_item_setup_dialog::check_fields()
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
    return true;
}

}  // namespace Skorvan
