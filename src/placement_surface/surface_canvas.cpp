/*
 * Merges a run of tree changes into one repaint request and paints the tree in a layer bounded by
 * the declared size.
 */
#include "placement_surface/surface_canvas.h"

#include "placement_surface/placement_painter.h"

#include <cmath>
#include <limits>

namespace Skorvan::PlacementSurface {

surface_canvas::surface_canvas()
{
    set_size(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

bool surface_canvas::has_declared_size() const { return !std::isnan(width()) && !std::isnan(height()); }

void surface_canvas::tree_changed() const
{
    if (repaint_pending_) {
        return;
    }
    // Set before the handler is called, so a change made inside the handler does not call it
    // again.
    repaint_pending_ = true;
    if (repaint_handler_) {
        repaint_handler_();
    }
}

void paint_surface_canvas(const surface_canvas& canvas, placement_painter& painter)
{
    // Re-armed ahead of the early return; otherwise a canvas painted while hidden or without a
    // size would never report its later changes.
    canvas.repaint_done();
    if (!canvas.has_declared_size() || !canvas.is_visible()) {
        return;
    }
    // The canvas itself sits at the origin of whatever it is painted on.
    const rect bounds{0.0, 0.0, canvas.width(), canvas.height()};
    painter.push_layer(bounds, canvas.opacity());
    if (alpha_of(canvas.background()) != 0) {
        painter.paint_rectangle(bounds, rectangle_look{canvas.background(), named_colours::transparent, {}, {}});
    }
    for (const visual_element* child : canvas.paint_order()) {
        child->paint_at(painter, point{});
    }
    painter.pop_layer();
}

}  // namespace Skorvan::PlacementSurface
