#pragma once

// The Qt side of a printed sheet's elements: the widget tree that the printing canvas lays out and
// the print document paints. Qt implementations of print_page (report pages, label sheets, the
// printed site plan) hand one of these out as their platform element.

#include "platform/print_page.h"

class QWidget;

namespace Skorvan {

class qt_print_element : public print_element {
public:
    virtual QWidget* element_widget() = 0;
};

// The widget of a page's or a body's elements; null when it has none or they are not Qt's.
QWidget* widget_of(print_element* element);
QWidget* widget_of(print_page& page);

}  // namespace Skorvan
