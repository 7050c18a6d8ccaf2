/*
 * Finds the Qt widget behind a print element with a runtime cast, and lays out a sheet's widgets
 * level by level from a queue, without waiting for the event loop.
 */
#include "platform/qt/qt_print_element.h"

#include <QLayout>
#include <QWidget>

#include <deque>

namespace Skorvan {

QWidget* widget_of(print_element* element)
{
    auto* qt_element = dynamic_cast<qt_print_element*>(element);
    return qt_element == nullptr ? nullptr : qt_element->element_widget();
}

QWidget* widget_of(print_page& page)
{
    return widget_of(page.platform_element());
}

void lay_out_widget_tree(QWidget& root)
{
    std::deque<QWidget*> waiting{&root};
    while (!waiting.empty()) {
        QWidget* widget = waiting.front();
        waiting.pop_front();
        // The style is applied first because it can change the size hints the layout reads.
        widget->ensurePolished();
        if (QLayout* layout = widget->layout()) {
            layout->activate();
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            waiting.push_back(child);
        }
    }
}

}  // namespace Skorvan
