/*
 * Lays out and draws a table of texts. show_table stores the texts and asks for a repaint; no
 * layout is kept, so each paint starts by measuring the columns anew from the present font, style
 * and width. Screen and printer meet in paint, which hands one set of measures to the cells, the
 * grid lines and the headers, so that they agree on where a column ends. The text widths behind
 * those measures come from one cache shared by all grids.
 */
#include "printing/qt/report_grid_widget.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Skorvan {

namespace {

// Room either side of a header's text.
constexpr int header_padding = 4;
// Each cell gives up its right and bottom pixel to the grid line.
constexpr int grid_line = 1;
// A grid line covers its pixel on a printer too, not the edges of the pixels either side.
constexpr double pixel_middle = 0.5;

const QColor header_fill(0xe6, 0xe6, 0xe6);
const QColor header_divider(0x9a, 0x9a, 0x9a);
const QColor header_underline(0x60, 0x60, 0x60);

// A report repeats its texts from row to row and page to page (positions, part numbers, the same
// description): each text is measured once per font. Used on the UI thread only.
class text_widths {
public:
    double of(const QFont& font, const QString& text)
    {
        // The metrics are built on the first call and again on a change of font. The old widths go
        // with the old font, because the map's key is the text alone.
        if (!metrics_ || font != font_) {
            font_ = font;
            metrics_.emplace(font);
            widths_.clear();
        }
        // Emptied before the lookup and the insert, so the map never holds more than 50000 texts
        // however long the report.
        if (widths_.size() >= most_kept) {
            widths_.clear();
        }
        const auto found = widths_.constFind(text);
        if (found != widths_.cend()) {
            return *found;
        }
        return *widths_.insert(text, metrics_->horizontalAdvance(text));
    }

private:
    static constexpr qsizetype most_kept = 50000;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    QHash<QString, double> widths_;
};

// Built on the first call, not at program start, since its QFont member needs the application
// object to exist.
text_widths& measured_texts()
{
    static text_widths widths;
    return widths;
}

}  // namespace

report_grid_widget::report_grid_widget(int header_pixels, int row_pixels, QWidget* parent)
    : QWidget(parent), header_pixels_(header_pixels), row_pixels_(row_pixels)
{
}

void report_grid_widget::show_table(QStringList headers, std::vector<QStringList> rows)
{
    headers_ = std::move(headers);
    rows_ = std::move(rows);
    update();
}

// A row out of range, or a column the row does not have, gives an empty text. The sign is tested
// before the cast, which would turn -1 into a huge index.
QString report_grid_widget::cell_text(int row, int column) const
{
    return row >= 0 && row < row_count() ? rows_[static_cast<std::size_t>(row)].value(column) : QString();
}

// measure and paint_headers both take this font; a different one in either place would give
// columns that do not fit their headers.
QFont report_grid_widget::header_font() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

std::vector<int> report_grid_widget::column_widths() const
{
    return measure().widths;
}

report_grid_widget::measures report_grid_widget::measure() const
{
    measures measured;
    const int columns = column_count();
    if (columns == 0) {
        return measured;
    }
    const QFont cell_font = font();
    text_widths& texts = measured_texts();
    const QFontMetrics header_metrics(header_font());
    const int text_margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // No column is narrower than the header font's widest glyph and its margins.
    const int narrowest = header_metrics.maxWidth() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    measured.text_widths.reserve(rows_.size() * static_cast<std::size_t>(columns));
    std::vector<double> widest_text(static_cast<std::size_t>(columns), 0.0);
    for (const QStringList& row : rows_) {
        for (int column = 0; column < columns; ++column) {
            // A row shorter than the headers still adds a width here, that of an empty text,
            // because paint_cells steps through this list one entry per cell.
            const double text = texts.of(cell_font, row.value(column));
            measured.text_widths.push_back(text);
            widest_text[static_cast<std::size_t>(column)] = std::max(widest_text[static_cast<std::size_t>(column)], text);
        }
    }
    int used = 0;
    for (int column = 0; column + 1 < columns; ++column) {
        // Rounded up so that the text fits whole: a text 61.3 wide with margins of 3 takes 62 + 6
        // = 68, and 69 with the grid line. paint_cells takes the same 7 off again and has 62 left
        // for the text.
        const int widest_cell = static_cast<int>(std::ceil(widest_text[static_cast<std::size_t>(column)])) + 2 * text_margin;
        const int header = header_metrics.horizontalAdvance(headers_[column]) + 2 * header_padding;
        const int width = std::max({narrowest, widest_cell + grid_line, header});
        measured.widths.push_back(width);
        used += width;
    }
    // The last column takes the rest, or its usual width when none is left.
    const int rest = width() - used;
    measured.widths.push_back(rest > 0 ? std::max(rest, narrowest)
                                       : style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeHorizontal, nullptr, this));
    return measured;
}

void report_grid_widget::paintEvent(QPaintEvent*)
{
    if (left_out()) {
        return;
    }
    QPainter painter(this);
    paint(painter);
}

// Draws in the widget's own coordinates from the painter's origin, and does not ask left_out as
// paintEvent does. The painter goes back in the state it came in.
void report_grid_widget::paint_for_printer(QPainter& painter)
{
    painter.save();
    painter.setFont(font());
    paint(painter);
    painter.restore();
}

void report_grid_widget::paint(QPainter& painter) const
{
    painter.fillRect(QRect(0, header_pixels_, width(), height() - header_pixels_), palette().color(QPalette::Base));
    const measures measured = measure();
    paint_cells(painter, measured);
    paint_grid_lines(painter, measured.widths);
    paint_headers(painter, measured.widths);
}

void report_grid_widget::paint_headers(QPainter& painter, const std::vector<int>& widths) const
{
    painter.save();
    painter.setFont(header_font());
    int left = 0;
    for (int column = 0; column < column_count(); ++column) {
        const QRect section(left, 0, widths[static_cast<std::size_t>(column)], header_pixels_);
        painter.fillRect(section, header_fill);
        painter.setPen(header_divider);
        // A QRect's right edge is left + width - 1, so for a column of 69 starting at 0 the
        // divider stands on pixel 68, in line with the cells' grid line below it.
        painter.drawLine(section.topRight(), section.bottomRight());
        painter.setPen(header_underline);
        painter.drawLine(section.bottomLeft(), section.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(section.adjusted(header_padding, 0, -header_padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         headers_[column]);
        left += section.width();
    }
    painter.restore();
}

void report_grid_widget::paint_cells(QPainter& painter, const measures& measured) const
{
    const QFontMetricsF metrics(font());
    const QFontMetrics whole_metrics(font());
    const int text_margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int cell_height = row_pixels_ - grid_line;
    // The text's line stands in the middle of the cell, on whole pixels.
    const int line_top = (cell_height - static_cast<int>(std::ceil(metrics.height()))) / 2;
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    auto text_width = measured.text_widths.begin();
    for (int row = 0; row < row_count(); ++row) {
        const int top = header_pixels_ + row * row_pixels_;
        const double baseline = top + line_top + metrics.ascent();
        int left = 0;
        for (int column = 0; column < column_count(); ++column, ++text_width) {
            const int cell_width = measured.widths[static_cast<std::size_t>(column)];
            const int room = cell_width - grid_line - 2 * text_margin;
            const QString text = rows_[static_cast<std::size_t>(row)].value(column);
            if (!text.isEmpty()) {
                const QPointF origin(left + text_margin, baseline);
                // Only the last column can be too narrow for a text: the others were made at least
                // as wide as their widest one.
                if (*text_width > room) {
                    painter.drawText(origin, whole_metrics.elidedText(text, Qt::ElideRight, room));
                } else {
                    painter.drawText(origin, text);
                }
            }
            left += cell_width;
        }
    }
    painter.restore();
}

void report_grid_widget::paint_grid_lines(QPainter& painter, const std::vector<int>& widths) const
{
    if (rows_.empty() || widths.empty()) {
        return;
    }
    int content_width = 0;
    for (const int width : widths) {
        content_width += width;
    }
    const int right = std::min(width(), content_width) - 1;
    // The lines end at the last row or at the widget's foot, whichever comes first. A header of 28
    // and three rows of 24 end at pixel 99; a widget 90 high cuts that to 89, and the third row's
    // line at 99 is left out.
    const int bottom = std::min(height() - 1, header_pixels_ + row_count() * row_pixels_ - 1);
    QStyleOptionViewItem option;
    option.initFrom(this);
    const auto colour = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(colour), 1, Qt::SolidLine));
    for (int row = 0; row < row_count(); ++row) {
        const int y = header_pixels_ + (row + 1) * row_pixels_ - grid_line;
        if (y > bottom) {
            break;
        }
        painter.drawLine(QLineF(pixel_middle, y + pixel_middle, right + pixel_middle, y + pixel_middle));
    }
    int left = 0;
    for (const int width : widths) {
        left += width;
        if (left - grid_line > right) {
            break;
        }
        const double x = left - grid_line + pixel_middle;
        painter.drawLine(QLineF(x, header_pixels_ + pixel_middle, x, bottom + pixel_middle));
    }
    painter.restore();
}

}  // namespace Skorvan
