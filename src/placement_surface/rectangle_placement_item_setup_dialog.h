#pragma once

// The values of a site-plan rectangle: its box, border thickness, four corner radii and two
// colours, all lengths in metres.

#include "placement_surface/setup_dialog_logic.h"

#include <string>

namespace Skorvan {

class rectangle_placement_item_setup_dialog final : public setup_dialog_logic {
public:
    rectangle_placement_item_setup_dialog(double left, double top, double width, double height,
                                          std::string tooltip_text, double z_order, bool interaction,
                                          double border_thickness, double top_left_radius, double bottom_left_radius,
                                          double top_right_radius, double bottom_right_radius,
                                          const DataModels::colour& border_colour,
                                          const DataModels::colour& background_colour);

    DataModels::colour get_border_colour() const { return picked("border_colour_picker"); }
    DataModels::colour get_background_colour() const { return picked("background_colour_picker"); }

    double left;
    double top;
    double width;
    double height;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    double border_thickness;
    double top_left_radius;
    double bottom_left_radius;
    double top_right_radius;
    double bottom_right_radius;

private:
    bool check_fields() override;
};

}  // namespace Skorvan
