#pragma once

// The values of a site-plan rectangle: its box, border thickness, four corner radii and two
// colours, all lengths in metres.

#include "placement_surface/bordered_shape_setup_dialog.h"

#include <string>

namespace Skorvan {

class rectangle_placement_item_setup_dialog final : public bordered_shape_setup_dialog {
public:
    rectangle_placement_item_setup_dialog(double left, double top, double width, double height,
                                          std::string tooltip_text, double z_order, bool interaction,
                                          double border_thickness, double top_left_radius, double bottom_left_radius,
                                          double top_right_radius, double bottom_right_radius,
                                          const DataModels::colour& border_colour,
                                          const DataModels::colour& background_colour);

    double top_left_radius;
    double bottom_left_radius;
    double top_right_radius;
    double bottom_right_radius;

private:
    bool check_own_fields() override;
};

}  // namespace Skorvan
