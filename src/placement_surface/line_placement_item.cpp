/*
 * Draws a line whose end points are given in metres. activate keeps the points and the style and
 * derives the box that the base item places; redraw converts the points to pixels and draws them
 * relative to that box. The stored points are not changed by a drag, so the getters add the
 * distance between the current box and the original corner recorded in activate.
 */
#include "placement_surface/line_placement_item.h"

#include "placement_surface/site_plan_layout.h"
#include "placement_surface/stroke_style.h"

#include <algorithm>
#include <cmath>

namespace Skorvan::PlacementSurface {

line_placement_item::line_placement_item(placement_surface& surface) : placement_item(surface)
{
    canvas_->add_child(line_);
    setup_ui_element(canvas_);
}

void line_placement_item::activate(double x1, double y1, double x2, double y2, std::string tooltip_text,
                                   double z_order, bool interaction, const DataModels::colour& line_colour,
                                   std::int32_t stroke_style_id, double stroke_thickness)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    line_colour_ = line_colour;
    stroke_style_id_ = stroke_style_id;
    stroke_thickness_ = stroke_thickness;
    // The stroke is copied, changed and set back, so the thickness that redraw put there is kept.
    auto stroke = line_->stroke();
    stroke.colour = brush_of(line_colour_);
    stroke.dashes = DataModels::stroke_style::style_or_solid(stroke_style_id_).stroke_pattern_collection();
    line_->set_stroke(stroke);
    const double t = stroke_thickness_;
    // Points (2, 5) and (6, 3) with thickness 0.5 give left 1.5, top 2.5, width 5 and height 3.
    original_left_ = std::min(x1, x2) - t;
    original_top_ = std::min(y1, y2) - t;
    placement_item::activate(original_left_, original_top_, std::abs(x1 - x2) + 2.0 * t, std::abs(y1 - y2) + 2.0 * t,
                             std::move(tooltip_text), z_order, interaction);
}

void line_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                 double top, double width, double height, double units_per_x, double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    canvas_->set_clip(rect{0.0, 0.0, px_width, px_height});
    const rect inner = inner_bounds_whole_offset(*this, left, top, units_per_x, units_per_y);
    line_->set_position(inner.left, inner.top);
    // One thickness serves both directions, scaled by units_per_x.
    const double s = drawable_length(stroke_thickness_) / units_per_x;
    const double X1 = x1_ / units_per_x;
    const double Y1 = y1_ / units_per_y;
    const double X2 = x2_ / units_per_x;
    const double Y2 = y2_ / units_per_y;
    // Subtracting m and n removes the points' absolute place, which comes from set_position
    // instead, so a dragged line is drawn where its box is. With X1 = 4, X2 = 12 and s = 1, m is 3
    // and the line runs from 1 to 9.
    const double m = std::min(X1, X2) - s;
    const double n = std::min(Y1, Y2) - s;
    line_->set_points({X1 - m, Y1 - n}, {X2 - m, Y2 - n});
    auto stroke = line_->stroke();
    stroke.thickness = s;
    line_->set_stroke(stroke);
}

}  // namespace Skorvan::PlacementSurface
