/*
 * Places an element as large as the whole item within the canvas of its visible part.
 */
#include "placement_surface/site_plan_layout.h"

namespace Skorvan::PlacementSurface {

rect inner_bounds(const placement_item& item, double view_left, double view_top, double units_per_x,
                  double units_per_y)
{
    // With the item at 10, the view at 14 and 0.5 units per pixel, the offset is -8; an item
    // starting inside the view gets 0.
    return {hidden_part_offset(item.left_get(), view_left, units_per_x),
            hidden_part_offset(item.top_get(), view_top, units_per_y), item.width_get() / units_per_x,
            item.height_get() / units_per_y};
}

rect inner_bounds_whole_offset(const placement_item& item, double view_left, double view_top, double units_per_x,
                               double units_per_y)
{
    rect bounds = inner_bounds(item, view_left, view_top, units_per_x, units_per_y);
    // -8.7 becomes -8; the size stays unrounded.
    bounds.left = std::trunc(bounds.left);
    bounds.top = std::trunc(bounds.top);
    return bounds;
}

}  // namespace Skorvan::PlacementSurface
