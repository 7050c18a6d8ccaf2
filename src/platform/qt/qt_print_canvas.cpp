#include "platform/qt/qt_print_canvas.h"

#include "platform/qt/qt_on_demand_print_element.h"
#include "platform/qt/qt_print_element.h"

namespace Skorvan {

namespace {

qt_on_demand_print_element* on_demand(print_page& page)
{
    return dynamic_cast<qt_on_demand_print_element*>(page.platform_element());
}

}  // namespace

qt_print_canvas::qt_print_canvas(QWidget* host_page) : QWidget(host_page, Qt::Window)
{
    setObjectName(QStringLiteral("printing_canvas"));
    setAttribute(Qt::WA_DontShowOnScreen);
    // No room of its own: its sheets are painted onto printers only, and a window without an area
    // has nothing to repaint when they change (a job's pages would all be painted into it).
    setFixedSize(0, 0);
    // "Shown" without ever reaching the screen: its sheets get their resize events and layouts at
    // once, as visible widgets do.
    show();
}

qt_print_canvas::~qt_print_canvas()
{
    // The pages own their widgets; they must not go down with the canvas.
    remove_all_pages();
}

void qt_print_canvas::append_page(std::shared_ptr<print_page> page)
{
    if (qt_on_demand_print_element* sheet = on_demand(*page)) {
        sheet->place_on(this);
    } else if (QWidget* widget = widget_of(*page)) {
        widget->setParent(this);
        widget->move(0, 0);
        widget->show();
    }
    pages_.push_back(std::move(page));
}

void qt_print_canvas::remove_all_pages()
{
    const std::vector<std::shared_ptr<print_page>> removed = std::move(pages_);
    pages_.clear();
    for (const auto& page : removed) {
        page->unloaded();
        if (qt_on_demand_print_element* sheet = on_demand(*page)) {
            sheet->place_on(nullptr);
        } else if (QWidget* widget = widget_of(*page)) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
}

void qt_print_canvas::lay_out_page(print_page& page)
{
    if (qt_on_demand_print_element* sheet = on_demand(page)) {
        sheet->lay_out();
    } else if (QWidget* widget = widget_of(page)) {
        lay_out_widget_tree(*widget);
    }
}

void qt_print_canvas::update_layout()
{
    for (const auto& page : pages_) {
        qt_on_demand_print_element* sheet = on_demand(*page);
        // A sheet without widgets is laid out whole when they are built.
        if (sheet != nullptr && !sheet->has_widgets()) {
            continue;
        }
        if (QWidget* widget = widget_of(*page)) {
            lay_out_widget_tree(*widget);
        }
    }
}

}  // namespace Skorvan
