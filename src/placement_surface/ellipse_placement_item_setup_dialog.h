#pragma once

// The values of a site-plan ellipse: its box, border thickness and two colours.

#include "placement_surface/bordered_shape_setup_dialog.h"

#include <string>

namespace Skorvan {

class ellipse_placement_item_setup_dialog final : public bordered_shape_setup_dialog {
public:
    ellipse_placement_item_setup_dialog(double left, double top, double width, double height, std::string tooltip_text,
                                        double z_order, bool interaction, double border_thickness,
                                        const DataModels::colour& border_colour,
                                        const DataModels::colour& background_colour);
};

}  // namespace Skorvan
