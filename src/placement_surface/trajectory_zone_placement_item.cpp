/*
 * Shows a zone as an ellipse inside a canvas that clips it. Activation picks the outline and
 * tooltip title from the zone's kind, then hands the geometry to the base. Each redraw runs the
 * base first, then refits the clip and the ellipse to the new pixel size.
 */
#include "placement_surface/trajectory_zone_placement_item.h"

#include "placement_surface/site_plan_layout.h"

#include <cmath>
#include <limits>

namespace Skorvan::PlacementSurface {

namespace {

struct zone_look {
    argb stroke;
    const char* title;
};

zone_look look_of(trajectory_zone_types zone)
{
    // Each title ends in a colon and a space because the cause is appended directly: blind with
    // cause "wind" reads "Blind: wind".
    switch (zone) {
    case trajectory_zone_type_muzzle_break:
        return {0xFFFFFFFFU, "Muzzle break: "};
    case trajectory_zone_type_blind:
        return {0xFFFFA500U, "Blind: "};
    default:
        return {0xFFFFFF00U, "Near blind: "};
    }
}

}  // namespace

trajectory_zone_placement_item::trajectory_zone_placement_item(placement_surface& surface) : placement_item(surface)
{
    // Left and top may not go below 0; the largest double leaves the other direction open.
    set_left_move_limits(0.0, std::numeric_limits<double>::max());
    set_top_move_limits(0.0, std::numeric_limits<double>::max());
    canvas_->add_child(ellipse_);
    setup_ui_element(canvas_);
}

void trajectory_zone_placement_item::activate(double left, double top, double width, double height, double z_order,
                                              bool interaction, trajectory_zone_types zone, std::string cause)
{
    cause_ = std::move(cause);
    zone_ = zone;
    const auto look = look_of(zone);
    ellipse_->set_look({zone_fill, look.stroke, 1.0});
    // Uses cause_ because the parameter has already been moved from.
    placement_item::activate(left, top, width, height, look.title + cause_, z_order, interaction);
}

void trajectory_zone_placement_item::redraw(double px_left, double px_top, double px_width, double px_height,
                                            double left, double top, double width, double height, double units_per_x,
                                            double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    // The clip is in the canvas's own coordinates, so it starts at 0, 0 wherever the item stands.
    canvas_->set_clip(rect{0.0, 0.0, px_width, px_height});
    const rect inner = inner_bounds_whole_offset(*this, left, top, units_per_x, units_per_y);
    ellipse_->set_position(inner.left, inner.top);
    // Only the size is cut to whole pixels here: a width of 40.9 becomes 40.
    ellipse_->set_size(std::trunc(inner.width), std::trunc(inner.height));
}

}  // namespace Skorvan::PlacementSurface
