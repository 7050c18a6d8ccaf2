#pragma once

// The printed site plan as widgets: "print_body_site_plan" fills the room of the page frame's
// "report_body"; inside it "site_plan_grid" takes that whole room and tells the body its size, and
// "site_plan_canvas" (the placement surface's widget) is sized by the body and centred in the grid.

#include "placement_surface/surface_canvas.h"
#include "platform/qt/qt_print_element.h"
#include "printing/print_body_site_plan_view_interface.h"

#include <QPointer>
#include <QWidget>

namespace Skorvan {

class qt_print_body_site_plan_view final : public print_body_site_plan_view_interface, public qt_print_element {
public:
    explicit qt_print_body_site_plan_view(PlacementSurface::surface_canvas& canvas);
    ~qt_print_body_site_plan_view() override;
    qt_print_body_site_plan_view(const qt_print_body_site_plan_view&) = delete;
    qt_print_body_site_plan_view& operator=(const qt_print_body_site_plan_view&) = delete;

    void set_grid_size_changed(size_handler handler) override;
    void set_canvas_size(double width, double height) override;
    print_element* platform_element() override { return this; }
    QWidget* element_widget() override { return body_.data(); }

private:
    class grid_widget;

    void centre_canvas();

    QPointer<QWidget> body_;
    QPointer<grid_widget> grid_;
    QPointer<QWidget> canvas_;
};

}  // namespace Skorvan
