/*
 * Adds only a title to the shared bordered-shape dialog. An ellipse has no boxes of its own, so
 * the colour pickers follow directly after the base constructor has added the box and the
 * thickness.
 */
#include "placement_surface/ellipse_placement_item_setup_dialog.h"

namespace Skorvan {

ellipse_placement_item_setup_dialog::ellipse_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    double border_thickness, const DataModels::colour& border_colour, const DataModels::colour& background_colour)
    : bordered_shape_setup_dialog("Ellipse setup", left, top, width, height, std::move(tooltip_text), z_order,
                                  interaction, border_thickness)
{
    add_colour_pickers(border_colour, background_colour);
}

}  // namespace Skorvan
