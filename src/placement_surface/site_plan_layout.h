#pragma once

// Small rules shared by the site-plan kinds' redraw: brushes from stored colours and the shift of
// an inner element by the part of the item that lies left of or above the view.

#include "model/colour.h"
#include "placement_surface/placement_item.h"
#include "placement_surface/visual_basics.h"

#include <algorithm>
#include <cmath>

namespace Skorvan::PlacementSurface {

inline argb brush_of(const DataModels::colour& c) { return c.get_colour(); }

// How far (in pixels, never positive) the inner element moves so that the item's own corner stays
// where it would be with the whole item in view.
inline double hidden_part_offset(double item_edge, double view_edge, double units_per_pixel)
{
    return std::min(0.0, (item_edge - view_edge) / units_per_pixel);
}

// Stored sizes that cannot be drawn (negative, NaN) draw as 0; the stored value is kept.
inline double drawable_length(double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; }

// Where an inner element covering the whole item sits inside the item's canvas, whose origin is
// the top left corner of the visible part: the whole item's size in pixels, moved left and up by
// the part of the item outside the view. Exact; each kind rounds what it draws in whole pixels.
rect inner_bounds(const placement_item& item, double view_left, double view_top, double units_per_x,
                  double units_per_y);

// The same with the offset truncated toward zero to whole pixels.
rect inner_bounds_whole_offset(const placement_item& item, double view_left, double view_top, double units_per_x,
                               double units_per_y);

}  // namespace Skorvan::PlacementSurface
