/*
 * Builds and checks the fields that bordered shapes share. The constructor adds the box and the
 * thickness, a kind may then add its own boxes, and add_colour_pickers comes last. Checking
 * follows the same order and stops at the first step that fails.
 */
#include "placement_surface/bordered_shape_setup_dialog.h"

namespace Skorvan {

bordered_shape_setup_dialog::bordered_shape_setup_dialog(std::string title, double left, double top, double width,
                                                         double height, std::string tooltip_text, double z_order,
                                                         bool interaction, double border_thickness)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), border_thickness(border_thickness), title_(std::move(title))
{
    add_box_fields(left, top, width, height);
    add_number_box("border_thickness", border_thickness);
}

void bordered_shape_setup_dialog::add_colour_pickers(const DataModels::colour& border_colour,
                                                     const DataModels::colour& background_colour)
{
    add_picker("border_colour_picker", border_colour);
    add_picker("background_colour_picker", background_colour);
    clear_errors();
}

bool bordered_shape_setup_dialog::check_fields()
{
    if (!read_box_fields(left, top, width, height)) {
        return false;
    }
    // The predicate is true for a refused value. It uses the width and height just read, so the
    // box must pass first: in a box 4 wide and 2 high, a thickness of 2 passes and 2.5 is refused.
    const auto thickness =
        read_number("border_thickness", [this](double v) { return v < 0.0 || v > height || v > width; });
    if (!thickness) {
        return false;
    }
    border_thickness = *thickness;
    return check_own_fields();
}

}  // namespace Skorvan
