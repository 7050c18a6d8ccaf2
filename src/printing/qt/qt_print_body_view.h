#pragma once

// A report body's data grid as widgets: "data_grid" (report_grid_widget) is a table whose header
// and row heights are fixed, so the rows a page holds follow from its height; the columns are as
// wide as their texts. The widgets are built when first asked for and may be let go again (the
// page frame does both, qt_print_report_view): the table and the grid's last height stay.

#include "platform/qt/qt_print_element.h"
#include "printing/print_body_view_interface.h"
#include "printing/qt/report_grid_widget.h"
#include "printing/report_table.h"

#include <QPointer>
#include <QWidget>

namespace Skorvan {

class qt_print_body_view final : public print_body_view_interface, public qt_print_element {
public:
    static constexpr int column_header_pixels = 28;
    static constexpr int row_pixels = 24;

    qt_print_body_view() = default;
    ~qt_print_body_view() override;
    qt_print_body_view(const qt_print_body_view&) = delete;
    qt_print_body_view& operator=(const qt_print_body_view&) = delete;

    void show_table(const report_table& table) override;
    // The grid's height while it is built, else its height when it was let go or the height a
    // layout of its frame gave it.
    double grid_actual_height() const override;
    double column_header_height() const override { return column_header_pixels; }
    double row_height() const override { return row_pixels; }
    print_element* platform_element() override { return this; }
    QWidget* element_widget() override;

    // The grid's height from a layout of the frame made without these widgets.
    void set_laid_out_height(double height) { laid_out_height_ = height; }
    // Deletes the widgets, keeping the grid's height.
    void let_go_of_widgets();

private:
    void build();
    void show_on_grid();

    report_table table_;
    double laid_out_height_ = 0;
    QPointer<QWidget> body_;
    QPointer<report_grid_widget> grid_;
};

}  // namespace Skorvan
