#pragma once

// Pointer input as the host widget delivers it to a surface canvas, in plain values.

#include "placement_surface/visual_basics.h"

namespace Skorvan::PlacementSurface {

enum class pointer_device {
    mouse,
    touch,  // a mouse event the system made from a touch counts as touch
    pen,
};

enum class pointer_button { none, left, right, middle };

struct pointer_buttons {
    bool left = false;
    bool right = false;
    bool middle = false;

    bool any() const { return left || right || middle; }
    friend bool operator==(const pointer_buttons&, const pointer_buttons&) = default;
};

struct pointer_event {
    // Canvas pixels, relative to the surface canvas's top-left corner; may lie outside the canvas
    // while a button is held (the widget keeps the pointer until release).
    point position{};
    // The buttons held once the event has happened: a press includes its button, a release no
    // longer does.
    pointer_buttons held{};
    // The button a release let go of.
    pointer_button released = pointer_button::none;
    pointer_device device = pointer_device::mouse;
    bool shift_held = false;
    // Wheel events only: positive when the wheel turns forward (away from the user).
    double wheel_delta = 0.0;
};

// What a surface canvas forwards its pointer input to: the placement_surface drawing on it.
class pointer_input_interface {
public:
    virtual ~pointer_input_interface() = default;

    virtual void pointer_pressed(const pointer_event& event) = 0;
    virtual void pointer_moved(const pointer_event& event) = 0;
    virtual void pointer_released(const pointer_event& event) = 0;
    // True when the wheel turn was used; a widget then keeps it from its parents.
    virtual bool pointer_wheel_changed(const pointer_event& event) = 0;
    // The pointer left the canvas.
    virtual void pointer_exited(const pointer_event& event) = 0;
};

}  // namespace Skorvan::PlacementSurface
