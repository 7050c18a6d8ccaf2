#pragma once

// The one door through which the placement surface's visual tree reaches pixels.
//
// `paint_surface_canvas` (surface_canvas.h) walks the tree once and calls a painter with absolute
// positions in device-independent pixels, the surface canvas's top-left corner being (0, 0):
//
//     push_layer(clip 0, 0, W, H, opacity 1)        // the canvas edge
//       paint_rectangle(...)                         // the shapes of each shown element,
//       push_layer(none, 0.25) paint_rectangle(...) pop_layer()   // bottom first
//     pop_layer()
//
// Layers nest: a clip is intersected with the enclosing ones and opacities multiply. Shapes come
// in paint order, each above everything painted before it. Collapsed elements (and everything
// inside them) are not painted at all.
//
// Implementations: `qt_placement_painter` (src/placement_surface/qt) paints onto any QPainter (a
// widget, an image, a printer); `recording_placement_painter` (tests/support) records the calls.

#include "placement_surface/shape_looks.h"
#include "placement_surface/visual_basics.h"

#include <optional>
#include <string>

namespace Skorvan::PlacementSurface {

class placement_painter {
public:
    virtual ~placement_painter() = default;

    // Until the matching pop_layer, paint only inside `clip` (when given) and at `opacity` times
    // the current opacity.
    virtual void push_layer(const std::optional<rect>& clip, double opacity) = 0;
    virtual void pop_layer() = 0;

    virtual void paint_rectangle(const rect& bounds, const rectangle_look& look) = 0;
    virtual void paint_ellipse(const rect& bounds, const ellipse_look& look) = 0;
    // From `from` to `to`; the stroke is centred on that segment.
    virtual void paint_line(point from, point to, const stroke_look& look) = 0;
    virtual void paint_text(const rect& bounds, const std::string& text, const text_look& look) = 0;
    // The picture of the file `source`, scaled uniformly to fit `bounds` and centred; nothing
    // when the file cannot be read as a picture.
    virtual void paint_picture(const rect& bounds, const std::string& source) = 0;
    virtual void paint_glyph(const rect& bounds, const glyph_look& look) = 0;
};

}  // namespace Skorvan::PlacementSurface
