/*
 * Places a bar that has a fixed width in units for the base item and a fixed width in pixels on
 * screen, the first given by activate and the second by redraw.
 */
#include "placement_surface/marker_placement_item.h"

#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double counted_width = 1.0;  // units

}  // namespace

marker_placement_item::marker_placement_item(placement_surface& surface) : placement_item(surface)
{
    marker_rect_->set_look({marker_brush, named_colours::transparent, {}, corner_radii::uniform(corner_radius)});
    setup_ui_element(marker_rect_);
}

void marker_placement_item::activate(double left, double height, std::string tooltip_text, bool interaction,
                                     double left_move_min, double left_move_max)
{
    set_left_move_limits(left_move_min, left_move_max);
    // Equal lower and upper limits pin the top, so a drag can change only the left side.
    set_top_move_limits(top_get(), top_get());
    placement_item::activate(left, top_get(), counted_width, height, std::move(tooltip_text),
                             placement_item_z_order::marker, interaction);
}

void marker_placement_item::redraw(double px_left, double px_top, double, double px_height, double left, double top,
                                   double width, double height, double units_per_x, double units_per_y)
{
    // The pixel width passed in is dropped. At 0.1 units per pixel the counted width of 1 would be
    // 10 pixels and would change with the zoom, while the bar stays at 12.
    placement_item::redraw(px_left, px_top, bar_pixels, px_height, left, top, width, height, units_per_x, units_per_y);
}

}  // namespace Skorvan::PlacementSurface
