#include "printing/qt/qt_print_body_view.h"

#include "printing/qt/report_grid_widget.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace Skorvan {

qt_print_body_view::qt_print_body_view()
{
    auto* body = new QWidget();
    body_ = body;
    body->setObjectName(QStringLiteral("print_body_report"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* grid = new report_grid_widget(column_header_pixels, row_pixels, body);
    grid_ = grid;
    grid->setObjectName(QStringLiteral("data_grid"));
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(grid);
}

qt_print_body_view::~qt_print_body_view()
{
    delete body_.data();
}

void qt_print_body_view::show_table(const report_table& table)
{
    if (!grid_) {
        return;
    }
    QStringList headers;
    headers.reserve(static_cast<qsizetype>(table.headers.size()));
    for (const std::string& header : table.headers) {
        headers.push_back(QString::fromStdString(header));
    }
    std::vector<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const auto& texts : table.rows) {
        QStringList& row = rows.emplace_back();
        row.reserve(static_cast<qsizetype>(texts.size()));
        for (const std::string& text : texts) {
            row.push_back(QString::fromStdString(text));
        }
    }
    grid_->show_table(std::move(headers), std::move(rows));
}

double qt_print_body_view::grid_actual_height() const
{
    return grid_ ? grid_->height() : 0.0;
}

}  // namespace Skorvan
