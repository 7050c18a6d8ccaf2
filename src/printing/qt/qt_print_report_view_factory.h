#pragma once

#include "printing/print_report_view_factory.h"

namespace Skorvan {

// Report pages as widget trees, for the printing canvas and the Qt print managers.
class qt_print_report_view_factory final : public print_report_view_factory {
public:
    std::unique_ptr<print_report_view_interface> make_report_view() override;
    std::unique_ptr<print_body_view_interface> make_body_view() override;
    std::unique_ptr<print_body_site_plan_view_interface> make_site_plan_view(PlacementSurface::surface_canvas& canvas) override;
};

}  // namespace Skorvan
