#include "platform/qt/qt_print_canvas.h"

#include "platform/qt/qt_print_element.h"

#include <QLayout>

#include <deque>

namespace Skorvan {

namespace {

// Parents first, so each layout runs inside the geometry its parent's layout just gave it.
void activate_layouts(QWidget& root)
{
    std::deque<QWidget*> waiting{&root};
    while (!waiting.empty()) {
        QWidget* widget = waiting.front();
        waiting.pop_front();
        widget->ensurePolished();
        // Only a layout whose contents or room changed is done again.
        if (QLayout* layout = widget->layout()) {
            layout->activate();
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            waiting.push_back(child);
        }
    }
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
    if (QWidget* widget = widget_of(*page)) {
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
        if (QWidget* widget = widget_of(*page)) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
}

void qt_print_canvas::lay_out_page(print_page& page)
{
    if (QWidget* widget = widget_of(page)) {
        activate_layouts(*widget);
    }
}

void qt_print_canvas::update_layout()
{
    for (const auto& page : pages_) {
        if (QWidget* widget = widget_of(*page)) {
            activate_layouts(*widget);
        }
    }
}

}  // namespace Skorvan
