#pragma once

// A site plan of a given size in metres shown on a canvas of a given size in pixels, with a
// recording host and a scripted picture reader, and helpers that add shown site-plan items and
// drag them.

#include "placement_surface/placement_surface.h"
#include "placement_surface/pointer_event.h"
#include "placement_surface/surface_canvas.h"
#include "support/recording_placement_host.h"
#include "support/recording_placement_painter.h"
#include "support/scripted_picture_reader.h"

#include <memory>

namespace Skorvan::PlacementSurface::testing_support {

class site_plan_scene {
public:
    site_plan_scene(double pixels_wide, double pixels_high, double metres_wide, double metres_long)
    {
        canvas.set_declared_size(pixels_wide, pixels_high);
        surface.set_visibility(0.0, 0.0, metres_wide, metres_long);
    }

    template <class T>
    std::shared_ptr<T> add()
    {
        auto item = surface.get_placement_item<T>();
        item->set_user_visibility(visibility::visible);
        return item;
    }

    // The user drags an item on the canvas, in pixels: a click selects it, a drag of the
    // selection moves it.
    void drag(point from, point to)
    {
        pointer_event e;
        e.position = from;
        e.held = {true, false, false};
        canvas.input()->pointer_pressed(e);
        e.held = {};
        e.released = pointer_button::left;
        canvas.input()->pointer_released(e);
        e.released = pointer_button::none;
        e.held = {true, false, false};
        canvas.input()->pointer_pressed(e);
        canvas.input()->pointer_moved(e);
        e.position = to;
        canvas.input()->pointer_moved(e);
        e.held = {};
        e.released = pointer_button::left;
        canvas.input()->pointer_released(e);
    }

    // What the canvas paints now.
    Skorvan::testing::recording_placement_painter paint() const
    {
        Skorvan::testing::recording_placement_painter painter;
        paint_surface_canvas(canvas, painter);
        return painter;
    }

    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    Skorvan::testing::scripted_picture_reader pictures;
    placement_surface surface{canvas, host};
};

}  // namespace Skorvan::PlacementSurface::testing_support
