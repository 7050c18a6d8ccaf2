#pragma once

// The report page frame as widgets: "print_report" is the sheet, "body_grid" its printable part
// with the logos, the title, the description, "report_body" holding the body's grid, and the page
// number at the foot. Fonts are in pixels, so the page prints at the same size on any printer.
//
// The frame keeps its texts and sizes and builds its widgets only when they are asked for, so a
// report of a thousand pages is paginated without a thousand widget trees. The pages of one
// report are laid out alike: a frame laid out on the canvas takes its bodies' heights from the
// last frame laid out, when that one had the same sizes and texts, and builds nothing. A frame
// holding a body that cannot build its widgets again (the printed site plan) keeps its widgets
// once built.

#include "platform/qt/qt_on_demand_print_element.h"
#include "printing/print_report_view_interface.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Skorvan {

class qt_print_body_view;

class qt_print_report_view final : public print_report_view_interface, public qt_on_demand_print_element {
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

    QWidget* element_widget() override;
    void place_on(QWidget* canvas) override;
    void lay_out() override;
    bool has_widgets() const override { return !page_.isNull(); }
    void let_go_of_widgets() override;

private:
    class grid_area;
    struct layout_inputs;
    struct measured_frame;

    // The last frame laid out by building its widgets. Used on the UI thread only.
    static std::optional<measured_frame>& last_measured_frame();

    void build();
    void add_header(QWidget& grid, QVBoxLayout& layout);
    void add_report_body(QWidget& grid, QVBoxLayout& layout);
    void put_on_canvas();
    // A body that cannot build its widgets again (the printed site plan) keeps the frame's too.
    bool keeps_widgets() const { return grid_bodies_.size() != bodies_.size(); }
    layout_inputs inputs() const;

    QString title_;
    QString description_;
    QString page_number_;
    std::optional<QSize> page_size_;
    std::unique_ptr<grid_area> body_grid_;
    std::vector<print_element*> bodies_;
    // Those of the bodies that build their widgets on demand.
    std::vector<qt_print_body_view*> grid_bodies_;
    QPointer<QWidget> canvas_;

    QPointer<QWidget> page_;
    QPointer<QLabel> title_label_;
    QPointer<QLabel> description_label_;
    QPointer<QLabel> page_number_label_;
    QPointer<QVBoxLayout> report_body_layout_;
};

}  // namespace Skorvan
