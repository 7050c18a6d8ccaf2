/*
 * Draws the ellipse as a child of a canvas, so the canvas can be clipped to the visible part while
 * the ellipse keeps its place. Colours arrive through show_colours at activation; position, size
 * and stroke thickness are worked out at each redraw.
 */
#include "placement_surface/ellipse_placement_item.h"

#include "placement_surface/site_plan_layout.h"

#include <cmath>

namespace Skorvan::PlacementSurface {

ellipse_placement_item::ellipse_placement_item(placement_surface& surface) : bordered_placement_item(surface)
{
    ellipse_->set_look({named_colours::white, named_colours::white, 0.0});
    canvas_->add_child(ellipse_);
    setup_ui_element(canvas_);
}

void ellipse_placement_item::show_colours(argb fill, argb border)
{
    // Reading the look and writing it back keeps the stroke thickness that redraw has set.
    auto look = ellipse_->look();
    look.fill = fill;
    look.stroke = border;
    ellipse_->set_look(look);
}

void ellipse_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                    double top, double width, double height, double units_per_x, double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    canvas_->set_clip(rect{0.0, 0.0, px_width, px_height});
    const rect inner = inner_bounds_whole_offset(*this, left, top, units_per_x, units_per_y);
    ellipse_->set_position(inner.left, inner.top);
    ellipse_->set_size(std::trunc(inner.width), std::trunc(inner.height));
    auto look = ellipse_->look();
    // Metres over metres per pixel: a 0.5 m border at 0.1 m per pixel is 5 pixels thick. The
    // horizontal scale serves for the whole outline.
    look.stroke_thickness = drawable_length(get_border_thickness()) / units_per_x;
    ellipse_->set_look(look);
}

}  // namespace Skorvan::PlacementSurface
