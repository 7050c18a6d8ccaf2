#pragma once

// What the section builders of the script page view share: making an element under its name, and
// laying captioned fields and rows of controls out.

#include "design/qt/script_page_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include <initializer_list>

namespace Skorvan {

template <class Widget>
Widget* script_page_view::make(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    keep(widget);
    return widget;
}

// A caption for the field beside it.
QLabel* caption(const QString& text, QWidget* parent);
// A caption, a field and its error image in one row of `grid`.
void add_field_row(QGridLayout& grid, int row, const QString& text, QWidget* field, QWidget* error = nullptr);
// Widgets side by side from the left, the rest of the row empty.
QHBoxLayout* row_of(std::initializer_list<QWidget*> widgets);
// A layout without margins of its own, for panels that sit inside others.
template <class Layout>
Layout* tight(Layout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace Skorvan
