// The element makers and layout helpers of the script page view, and its two pivots.

#include "design/qt/script_page_view_parts.h"

#include "platform/qt/error_image.h"

#include <QCompleter>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>

namespace Skorvan {

namespace {

constexpr int progress_ring_width = 60;

}  // namespace

// Captions are not passed to keep(), so the page cannot reach them by name.
QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Fills columns 0, 1 and 2 with caption, field and error image; without an error image column 2
// stays empty in that row. The field needs its parent already, as the caption takes the same one.
void add_field_row(QGridLayout& grid, int row, const QString& text, QWidget* field, QWidget* error)
{
    grid.addWidget(caption(text, field->parentWidget()), row, 0);
    grid.addWidget(field, row, 1);
    if (error != nullptr) {
        grid.addWidget(error, row, 2);
    }
}

// The returned layout has no parent yet, so the caller must add it to another layout. Widgets
// added afterwards land behind the stretch, at the right-hand edge.
QHBoxLayout* row_of(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
    row->addStretch(1);
    return row;
}

QPushButton* script_page_view::button(const char* name, const QString& text, QWidget* parent)
{
    auto* made = make<QPushButton>(name, parent);
    made->setText(text);
    return made;
}

QLineEdit* script_page_view::text_box(const char* name, QWidget* parent)
{
    return make<QLineEdit>(name, parent);
}

// The drop-down shows the page's suggestions as given: the page filters them itself.
QLineEdit* script_page_view::suggestion_box(const char* name, QWidget* parent)
{
    auto* box = make<QLineEdit>(name, parent);
    // The box owns both the completer and its model. set_suggestions() looks for exactly this
    // model type, so another type here would turn its calls into log entries.
    auto* completer = new QCompleter(new QStringListModel(box), box);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    box->setCompleter(completer);
    return box;
}

QLabel* script_page_view::text_block(const char* name, QWidget* parent)
{
    return make<QLabel>(name, parent);
}

QLabel* script_page_view::error_image(const char* name, QWidget* parent)
{
    // Made outside make(), so it has to be registered here for the page to find it by name.
    auto* image = make_error_image(name, parent);
    keep(image);
    return image;
}

// A busy bar with no end, hidden until the page shows it.
QProgressBar* script_page_view::progress_ring(const char* name, QWidget* parent)
{
    auto* ring = make<QProgressBar>(name, parent);
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedWidth(progress_ring_width);
    // Hiding it explicitly also keeps it hidden when its parent is first shown.
    ring->setVisible(false);
    return ring;
}

void script_page_view::build_pivots()
{
    controls_.script_pivot = make<QTabWidget>("script_pivot", this);
    // Starts as a child of the page; the constructor puts only script_pivot into the page's
    // layout.
    controls_.wiring_and_reports_pivot = make<QTabWidget>("wiring_and_reports_pivot", this);
}

}  // namespace Skorvan
