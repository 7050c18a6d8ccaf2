#pragma once

// A report body's data grid as one widget that paints its column headers, cells and grid lines
// itself: a printed page holds a few hundred cells, and an item view would make an item, a style
// option and a text layout for each of them on every page of a long report.
//
// It keeps the look of a borderless table view with fixed header and row heights: columns as
// wide as their widest text (header or cell) plus the margins a view gives its cells, the last
// column taking the rest of the width, a one-pixel grid line at the right and foot of each cell
// and flat grey headers in the bold of the grid's font. On a printer it paints itself straight onto
// the printer's painter (printer_painted_widget).
//
//     auto* grid = new report_grid_widget(28, 24, parent);
//     grid->show_table({"Position", "Cue"}, {{"Front 1", "1"}, {"Front 1", "2"}});

#include "platform/qt/printer_painted_widget.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace Skorvan {

class report_grid_widget final : public QWidget, public printer_painted_widget {
public:
    report_grid_widget(int header_pixels, int row_pixels, QWidget* parent = nullptr);

    // Shows exactly these headers and rows, in order; a row has one text per column.
    void show_table(QStringList headers, std::vector<QStringList> rows);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return static_cast<int>(headers_.size()); }
    QString header_text(int column) const { return headers_.value(column); }
    QString cell_text(int row, int column) const;
    int header_height() const { return header_pixels_; }
    // Each column's width at the grid's present width and font, grid line included.
    std::vector<int> column_widths() const;

    void paint_for_printer(QPainter& painter) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The columns' widths and each cell's text width, row by row, measured once per paint.
    struct measures {
        std::vector<int> widths;
        std::vector<double> text_widths;
    };

    QFont header_font() const;
    measures measure() const;
    void paint(QPainter& painter) const;
    void paint_headers(QPainter& painter, const std::vector<int>& widths) const;
    void paint_cells(QPainter& painter, const measures& measured) const;
    void paint_grid_lines(QPainter& painter, const std::vector<int>& widths) const;

    int header_pixels_;
    int row_pixels_;
    QStringList headers_;
    std::vector<QStringList> rows_;
};

}  // namespace Skorvan
