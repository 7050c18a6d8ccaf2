#pragma once

// A report body's data grid as widgets: "data_grid" (report_grid_widget) is a table whose header
// and row heights are fixed, so the rows a page holds follow from its height; the columns are as
// wide as their texts.

#include "platform/qt/qt_print_element.h"
#include "printing/print_body_view_interface.h"
#include "printing/qt/report_grid_widget.h"

#include <QPointer>
#include <QWidget>

namespace Skorvan {

class qt_print_body_view final : public print_body_view_interface, public qt_print_element {
public:
    static constexpr int column_header_pixels = 28;
    static constexpr int row_pixels = 24;

    qt_print_body_view();
    ~qt_print_body_view() override;
    qt_print_body_view(const qt_print_body_view&) = delete;
    qt_print_body_view& operator=(const qt_print_body_view&) = delete;

    void show_table(const report_table& table) override;
    double grid_actual_height() const override;
    double column_header_height() const override { return column_header_pixels; }
    double row_height() const override { return row_pixels; }
    print_element* platform_element() override { return this; }
    QWidget* element_widget() override { return body_.data(); }

private:
    QPointer<QWidget> body_;
    QPointer<report_grid_widget> grid_;
};

}  // namespace Skorvan
