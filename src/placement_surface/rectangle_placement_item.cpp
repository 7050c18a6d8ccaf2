/*
 * Turns a rectangle's lengths in metres into the pixel look of its single shape. The flow is
 * activate, which keeps the four radii and hands the other values to the bordered base, then
 * redraw, which knows the scale and converts border and radii. Colours arrive separately through
 * show_colours. Both setters copy the current look, change their own part and set it back, so a
 * colour change keeps the scaled border and a redraw keeps the colours.
 */
#include "placement_surface/rectangle_placement_item.h"

#include "placement_surface/site_plan_layout.h"

namespace Skorvan::PlacementSurface {

rectangle_placement_item::rectangle_placement_item(placement_surface& surface) : bordered_placement_item(surface)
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
    // Stored before the base is activated, so that a redraw started from there already finds the
    // new radii.
    top_left_radius_ = top_left_radius;
    bottom_left_radius_ = bottom_left_radius;
    top_right_radius_ = top_right_radius;
    bottom_right_radius_ = bottom_right_radius;
    bordered_placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction,
                                      border_thickness, border_colour, background_colour);
}

void rectangle_placement_item::show_colours(argb fill, argb border)
{
    auto look = rectangle_->look();
    look.fill = fill;
    look.border = border;
    rectangle_->set_look(look);
}

void rectangle_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                      double top, double width, double height, double units_per_x, double units_per_y)
{
    // A zero scale would make the divisions below infinite, so the previous look and position stay
    // as they are.
    if (units_per_x == 0.0 || units_per_y == 0.0) {
        return;
    }
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    // Each axis has its own scale: 0.5 m at 0.1 m per pixel across and 0.2 down gives sides 5
    // pixels thick and a top and bottom of 2.5.
    const double across = drawable_length(get_border_thickness()) / units_per_x;
    const double down = drawable_length(get_border_thickness()) / units_per_y;
    auto look = rectangle_->look();
    look.border_thickness = {across, down, across, down};
    // The order runs clockwise from the top left, unlike the parameters of activate. The
    // horizontal scale serves all four because a corner has one circular radius.
    look.radii = {drawable_length(top_left_radius_) / units_per_x, drawable_length(top_right_radius_) / units_per_x,
                  drawable_length(bottom_right_radius_) / units_per_x,
                  drawable_length(bottom_left_radius_) / units_per_x};
    rectangle_->set_look(look);
}

}  // namespace Skorvan::PlacementSurface
