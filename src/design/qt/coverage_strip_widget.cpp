/*
 * Draws the coverage flags as a strip and keeps the coverage's width in step with the widget's. A
 * resize passes the new size to the coverage, the coverage's changed handler asks for an update,
 * and the paint then reads the flags column by column.
 */
#include "design/qt/coverage_strip_widget.h"

#include "platform/qt/exception_boundary.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

namespace Skorvan {

namespace {

QColor colour_of(PlacementSurface::argb colour) { return QColor::fromRgba(static_cast<QRgb>(colour)); }

}  // namespace

coverage_strip_widget::coverage_strip_widget(timeline_coverage& coverage, QWidget* parent)
    : QWidget(parent), coverage_(coverage)
{
    setObjectName(QStringLiteral("coverage_strip"));
    setMinimumHeight(strip_height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The page's strip may outlive this widget: the handler checks that the widget still exists.
    coverage_.set_changed_handler([widget = QPointer<coverage_strip_widget>(this)] {
        if (widget) {
            widget->update();
        }
    });
}

QSize coverage_strip_widget::sizeHint() const { return {400, strip_height}; }

// Runs of lit columns paint as one rectangle each.
void coverage_strip_widget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), colour_of(timeline_coverage::background_brush));
    const QColor lit = colour_of(timeline_coverage::lit_brush);
    // The coverage's width and the widget's may differ for a moment, so columns are read up to the
    // smaller of the two.
    const auto columns = std::min(coverage_.actual_width(), static_cast<std::size_t>(width()));
    std::size_t column = 0;
    while (column < columns) {
        if (!coverage_.column_lit(column)) {
            ++column;
            continue;
        }
        // With columns 3 to 5 lit, first is 3 and the inner loop stops at 6, giving a rectangle 3
        // pixels wide.
        const std::size_t first = column;
        while (column < columns && coverage_.column_lit(column)) {
            ++column;
        }
        painter.fillRect(QRect(static_cast<int>(first), 0, static_cast<int>(column - first), height()), lit);
    }
}

void coverage_strip_widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    run_guarded("coverage strip size", [&] { coverage_.canvas_size_changed(width(), height()); });
}

}  // namespace Skorvan
