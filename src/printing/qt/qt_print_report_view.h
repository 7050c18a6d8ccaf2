#pragma once

// The report page frame as widgets: "print_report" is the sheet, "body_grid" its printable part
// with the logos, the title, the description, "report_body" holding the body's grid, and the page
// number at the foot. Fonts are in pixels, so the page prints at the same size on any printer.

#include "platform/qt/qt_print_element.h"
#include "printing/print_report_view_interface.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace Skorvan {

class qt_print_report_view final : public print_report_view_interface, public qt_print_element {
public:
    qt_print_report_view();
    ~qt_print_report_view() override;
    qt_print_report_view(const qt_print_report_view&) = delete;
    qt_print_report_view& operator=(const qt_print_report_view&) = delete;

    void set_title_text(const std::string& text) override;
    void set_description_text(const std::string& text) override;
    void set_page_number_text(const std::string& text) override;
    void set_page_size(double width, double height) override;
    print_body_grid* body_grid() override;
    void add_body(print_element* body_element) override;
    print_element* platform_element() override { return this; }
    QWidget* element_widget() override { return page_.data(); }

private:
    class grid_area;

    QPointer<QWidget> page_;
    QPointer<QLabel> title_;
    QPointer<QLabel> description_;
    QPointer<QLabel> page_number_;
    QPointer<QVBoxLayout> report_body_layout_;
    std::unique_ptr<grid_area> body_grid_;
};

}  // namespace Skorvan
