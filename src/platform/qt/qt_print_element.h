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

// Lays out a sheet's widget tree, parents first, so each layout runs inside the geometry its
// parent's layout just gave it; only layouts whose contents or room changed are done again.
void lay_out_widget_tree(QWidget& root);

}  // namespace Skorvan
