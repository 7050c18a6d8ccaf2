#include "printing/qt/qt_print_body_view.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace Skorvan {

qt_print_body_view::qt_print_body_view()
{
    auto* body = new QWidget();
    body_ = body;
    body->setObjectName(QStringLiteral("print_body_report"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QTableView(body);
    grid_ = grid;
    grid->setObjectName(QStringLiteral("data_grid"));
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(false);
    // Flat colours, drawn as shapes: the style's own header pictures would print as bitmaps.
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: #9a9a9a; }"
                                       "QHeaderView::section { background: #e6e6e6; color: black; border: none;"
                                       " border-right: 1px solid #9a9a9a; border-bottom: 1px solid #606060;"
                                       " padding-left: 4px; padding-right: 4px; font-weight: bold; }"));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(row_pixels);
    grid->horizontalHeader()->setFixedHeight(column_header_pixels);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    model_ = new QStandardItemModel(grid);
    grid->setModel(model_);
    layout->addWidget(grid);
}

qt_print_body_view::~qt_print_body_view()
{
    delete body_.data();
}

void qt_print_body_view::show_table(const report_table& table)
{
    model_->clear();
    model_->setColumnCount(static_cast<int>(table.headers.size()));
    model_->setRowCount(static_cast<int>(table.rows.size()));
    for (int column = 0; column < static_cast<int>(table.headers.size()); ++column) {
        model_->setHeaderData(column, Qt::Horizontal, QString::fromStdString(table.headers[static_cast<std::size_t>(column)]));
    }
    for (int row = 0; row < static_cast<int>(table.rows.size()); ++row) {
        const auto& texts = table.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
            auto* cell = new QStandardItem(QString::fromStdString(texts[static_cast<std::size_t>(column)]));
            cell->setEditable(false);
            model_->setItem(row, column, cell);
        }
    }
}

double qt_print_body_view::grid_actual_height() const
{
    return grid_ ? grid_->height() : 0.0;
}

}  // namespace Skorvan
