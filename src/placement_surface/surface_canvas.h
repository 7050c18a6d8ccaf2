#pragma once

// surface_canvas: the root of a placement surface's visual tree, the canvas a host gives to its
// placement_surface. It has a declared width and height, NaN until the host sets them (a surface
// draws nothing before), and paints clipped to that size with its top-left corner at (0, 0).
//
// The host's widget (placement_surface_widget) or printed page paints it with
// `paint_surface_canvas`, delivers pointer input through `input()` and repaints when the
// repaint handler is called:
//
//     surface_canvas canvas;
//     canvas.set_declared_size(1920, 600);
//     placement_surface surface(canvas, host);     // the surface sets itself as the input
//     canvas.set_repaint_handler([&] { widget.update(); });
//     ...
//     qt_placement_painter painter(qpainter);
//     paint_surface_canvas(canvas, painter);

#include "placement_surface/pointer_event.h"
#include "placement_surface/visual_canvas.h"

#include <functional>

namespace Skorvan::PlacementSurface {

class surface_canvas final : public visual_canvas {
public:
    surface_canvas();

    void set_declared_size(double width, double height) { set_size(width, height); }
    // Both the width and the height are numbers.
    bool has_declared_size() const;

    // Where pointer input goes; none before a surface draws here and after it is destroyed.
    pointer_input_interface* input() const { return input_; }
    void set_input(pointer_input_interface* input) { input_ = input; }

    // Called once when the tree changes after it was last painted; `paint_surface_canvas`
    // re-arms it.
    void set_repaint_handler(std::function<void()> handler)
    {
        repaint_handler_ = std::move(handler);
        repaint_pending_ = false;  // the next change tells the new handler
    }
    bool repaint_pending() const { return repaint_pending_; }
    void repaint_done() const { repaint_pending_ = false; }

private:
    void tree_changed() const override;

    pointer_input_interface* input_ = nullptr;
    std::function<void()> repaint_handler_;
    mutable bool repaint_pending_ = false;
};

// Paints `canvas` and everything shown on it, clipped to its declared size; nothing while it has
// none.
void paint_surface_canvas(const surface_canvas& canvas, placement_painter& painter);

}  // namespace Skorvan::PlacementSurface
