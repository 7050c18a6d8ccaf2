#pragma once

#include <memory>

namespace Skorvan::PlacementSurface {
class surface_canvas;
}

namespace Skorvan {

class print_body_site_plan_view_interface;
class print_body_view_interface;
class print_report_view_interface;

// Makes the elements of report pages: the Qt application gives widget trees, tests give
// recording views.
class print_report_view_factory {
public:
    virtual ~print_report_view_factory() = default;

    virtual std::unique_ptr<print_report_view_interface> make_report_view() = 0;
    virtual std::unique_ptr<print_body_view_interface> make_body_view() = 0;
    // The printed site plan's elements, showing the canvas its surface draws on.
    virtual std::unique_ptr<print_body_site_plan_view_interface> make_site_plan_view(PlacementSurface::surface_canvas& canvas) = 0;
};

}  // namespace Skorvan
