/*
 * Draws grid lines at multiples of a tick distance, with one cache of lines serving both
 * directions. Each redraw hides all cached lines, then steps pixel by pixel across the width and
 * down the height. Where the distance run since the last tick reaches a full tick, it takes the
 * next cached line, places it and shows it. Lines left over from a denser grid stay hidden for
 * later use.
 */
#include "placement_surface/graticule_placement_item.h"

#include <cmath>
#include <limits>

namespace Skorvan::PlacementSurface {

namespace {

// The remainder with the sign of the divisor; NaN for a divisor of 0, so that no distance ever
// reaches a zero tick.
double positive_mod(double a, double b)
{
    return std::fmod(std::fmod(a, b) + b, b);
}

}  // namespace

graticule_placement_item::graticule_placement_item(placement_surface& surface) : placement_item(surface)
{
    set_left_move_limits(0.0, std::numeric_limits<double>::max());
    set_top_move_limits(0.0, std::numeric_limits<double>::max());
    setup_ui_element(graticule_canvas_);
}

void graticule_placement_item::activate(double left, double top, double width, double height,
                                        std::string tooltip_text, double z_order, bool interaction, double width_tick,
                                        double height_tick)
{
    width_tick_ = width_tick;
    height_tick_ = height_tick;
    placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction);
}

line_shape& graticule_placement_item::next_line(std::size_t& cursor)
{
    // The cursor starts at 0 and grows by one per call, so it never passes the end and one new
    // line is enough.
    if (cursor == line_cache_.size()) {
        auto line = std::make_shared<line_shape>();
        line->set_stroke({graticule_brush, 1.0, {}});
        line->set_opacity(line_opacity);
        line_cache_.push_back(line);
        graticule_canvas_->add_child(line);
    }
    // The reference is to the line object, not to the vector's slot, so it survives growth of the
    // cache.
    return *line_cache_[cursor++];
}

void graticule_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                      double top, double width, double height, double units_per_x,
                                      double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    for (const auto& line : line_cache_) {
        line->set_visibility(visibility::collapsed);
    }
    std::size_t cursor = 0;
    // With left at 12 and a tick of 5, u starts at 2; at 0.5 units per pixel it reaches 5 in
    // column 6, which stands for 15.
    double u = positive_mod(left, width_tick_);
    for (int k = 0; k < px_width; ++k) {
        if (u >= width_tick_) {
            // Carrying the remainder over keeps rounding to whole pixels from adding up: with a
            // tick of 5 and steps of 2, a tick noticed at 6 goes on from 1.
            u = positive_mod(u, width_tick_);
            auto& line = next_line(cursor);
            line.set_points({static_cast<double>(k), 0.0}, {static_cast<double>(k), px_height});
            line.set_visibility(visibility::visible);
        }
        u += units_per_x;
    }
    // The cursor is not reset here, so horizontal lines do not take over the vertical ones just
    // placed.
    double v = positive_mod(top, height_tick_);
    for (int k = 0; k < px_height; ++k) {
        if (v >= height_tick_) {
            v = positive_mod(v, height_tick_);
            auto& line = next_line(cursor);
            line.set_points({0.0, static_cast<double>(k)}, {px_width, static_cast<double>(k)});
            line.set_visibility(visibility::visible);
        }
        v += units_per_y;
    }
}

}  // namespace Skorvan::PlacementSurface
