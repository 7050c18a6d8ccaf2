#include "placement_surface/rectangle_placement_item.h"

#include "placement_surface/site_plan_layout.h"

namespace Skorvan::PlacementSurface {

rectangle_placement_item::rectangle_placement_item(placement_surface& surface) : placement_item(surface)
{
    rectangle_->set_look({named_colours::white, named_colours::white, {}, {}});
    setup_ui_element(rectangle_);
}

void rectangle_placement_item::activate(double left, double top, double width, double height, std::string tooltip_text,
                                        double z_order, bool interaction, double border_thickness,
                                        double top_left_radius, double bottom_left_radius, double top_right_radius,
                                        double bottom_right_radius, const DataModels::colour& border_colour,
                                        const DataModels::colour& background_colour)
{
    border_thickness_ = border_thickness;
    top_left_radius_ = top_left_radius;
    bottom_left_radius_ = bottom_left_radius;
    top_right_radius_ = top_right_radius;
    bottom_right_radius_ = bottom_right_radius;
    border_colour_ = border_colour;
    background_colour_ = background_colour;
    auto look = rectangle_->look();
    look.fill = brush_of(background_colour_);
    look.border = brush_of(border_colour_);
    rectangle_->set_look(look);
    placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction);
}

void rectangle_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                      double top, double width, double height, double units_per_x, double units_per_y)
{
    if (units_per_x == 0.0 || units_per_y == 0.0) {
        return;
    }
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    const double across = drawable_length(border_thickness_) / units_per_x;
    const double down = drawable_length(border_thickness_) / units_per_y;
    auto look = rectangle_->look();
    look.border_thickness = {across, down, across, down};
    look.radii = {drawable_length(top_left_radius_) / units_per_x, drawable_length(top_right_radius_) / units_per_x,
                  drawable_length(bottom_right_radius_) / units_per_x,
                  drawable_length(bottom_left_radius_) / units_per_x};
    rectangle_->set_look(look);
}

}  // namespace Skorvan::PlacementSurface
