#pragma once

// A placement surface on a 200 x 100 canvas showing the window 0, 0, 100, 50 (half a unit per
// pixel), hosted by a recording host, with plain box items and pointer input in canvas pixels.

#include "placement_surface/placement_surface.h"
#include "support/recording_placement_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace Skorvan::PlacementSurface::testing_support {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// An item of no kind (get_type gives unknown) that remembers how it was last drawn.
class box_item final : public placement_item {
public:
    struct drawn {
        rect pixels;
        rect units;
        double units_per_x = 0.0;
        double units_per_y = 0.0;
    };

    explicit box_item(placement_surface& surface) : placement_item(surface) { setup_ui_element(body_); }

    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override
    {
        placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x,
                               units_per_y);
        last_drawn = drawn{{px_left, px_top, px_width, px_height}, {left, top, width, height}, units_per_x, units_per_y};
        ++redraws;
    }
    void surface_size_changed() override { ++size_changes; }

    void set_limits(double left_min, double left_max, double top_min, double top_max)
    {
        set_left_move_limits(left_min, left_max);
        set_top_move_limits(top_min, top_max);
    }

    drawn last_drawn{};
    int redraws = 0;
    int size_changes = 0;

private:
    std::shared_ptr<rectangle_shape> body_ = std::make_shared<rectangle_shape>();
};

struct pointer {
    pointer_buttons held{};
    bool shift = false;
    pointer_device device = pointer_device::mouse;
};

inline constexpr pointer no_button{};
inline constexpr pointer left_button{{true, false, false}, false, pointer_device::mouse};
inline constexpr pointer left_shift{{true, false, false}, true, pointer_device::mouse};

// The canvas, host and surface with the helpers; tests that need several fresh scenes (one per
// table row) make them directly, the others use surface_fixture.
class surface_scene {
public:
    surface_scene()
    {
        canvas.set_declared_size(200.0, 100.0);
        surface.set_visibility(0.0, 0.0, 100.0, 50.0);
    }

    // A shown, active box; NaN left or top asks for automatic placement, NaN z for the next value.
    std::shared_ptr<box_item> add_box(double left, double top, double width, double height, double z = nan,
                                      bool interaction = true, const std::string& tooltip = "")
    {
        auto item = std::make_shared<box_item>(surface);
        surface.prepare_placement_item(item);
        item->set_user_visibility(visibility::visible);
        item->activate(left, top, width, height, tooltip, z, interaction);
        return item;
    }

    // Pointer input in canvas pixels.
    void move(double x, double y, pointer p = no_button) { input().pointer_moved(event(x, y, p)); }
    void press(double x, double y, pointer p = left_button) { input().pointer_pressed(event(x, y, p)); }
    void release(double x, double y, pointer p = no_button, pointer_button button = pointer_button::left)
    {
        auto e = event(x, y, p);
        e.released = button;
        input().pointer_released(e);
    }
    bool wheel(double delta, pointer_device device = pointer_device::mouse)
    {
        auto e = event(10.0, 10.0, pointer{{}, false, device});
        e.wheel_delta = delta;
        return input().pointer_wheel_changed(e);
    }
    void leave() { input().pointer_exited(event(-1.0, -1.0, no_button)); }
    // A left-button drag from one point to another, as a band or a drag of the selection.
    void drag(point from, point to, pointer p = pointer{{true, false, false}, false, pointer_device::mouse})
    {
        press(from.x, from.y, p);
        move(from.x, from.y, p);
        move(to.x, to.y, p);
    }
    // A left click: press, release.
    void click(double x, double y, bool shift = false)
    {
        press(x, y, pointer{{true, false, false}, shift, pointer_device::mouse});
        release(x, y, pointer{{}, shift, pointer_device::mouse});
    }

    static pointer_event event(double x, double y, pointer p)
    {
        pointer_event e;
        e.position = {x, y};
        e.held = p.held;
        e.shift_held = p.shift;
        e.device = p.device;
        return e;
    }

    pointer_input_interface& input()
    {
        auto* sink = canvas.input();
        EXPECT_NE(sink, nullptr);
        return *sink;
    }

    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    placement_surface surface{canvas, host};
};

class surface_fixture : public ::testing::Test, public surface_scene {};

}  // namespace Skorvan::PlacementSurface::testing_support
