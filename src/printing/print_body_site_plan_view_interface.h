#pragma once

#include <functional>

namespace Skorvan {

class print_element;

// What the printed site plan asks of its elements: "site_plan_grid", the room the page gives the
// body, and inside it "site_plan_canvas", the canvas the body's surface draws on, sized by the body.
class print_body_site_plan_view_interface {
public:
    using size_handler = std::function<void(double width, double height)>;

    virtual ~print_body_site_plan_view_interface() = default;

    // Called with the grid's new size in device-independent pixels whenever it changes; an empty
    // handler ends the subscription.
    virtual void set_grid_size_changed(size_handler handler) = 0;
    // Device-independent pixels.
    virtual void set_canvas_size(double width, double height) = 0;
    // The body's elements for the page frame; null for a view that only exists in tests.
    virtual print_element* platform_element() = 0;
};

}  // namespace Skorvan
