/*
 * Gives the caller a new view of its own on each call: report and body views start without
 * widgets, while a site plan view builds its widgets at once around the canvas passed in.
 */
#include "printing/qt/qt_print_report_view_factory.h"

#include "printing/qt/qt_print_body_site_plan_view.h"
#include "printing/qt/qt_print_body_view.h"
#include "printing/qt/qt_print_report_view.h"

namespace Skorvan {

std::unique_ptr<print_report_view_interface> qt_print_report_view_factory::make_report_view()
{
    return std::make_unique<qt_print_report_view>();
}

std::unique_ptr<print_body_view_interface> qt_print_report_view_factory::make_body_view()
{
    return std::make_unique<qt_print_body_view>();
}

std::unique_ptr<print_body_site_plan_view_interface>
qt_print_report_view_factory::make_site_plan_view(PlacementSurface::surface_canvas& canvas)
{
    return std::make_unique<qt_print_body_site_plan_view>(canvas);
}

}  // namespace Skorvan
