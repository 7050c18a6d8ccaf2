/*
 * Keeps a report table apart from the widgets that show it, so the widgets can be deleted and
 * built again without losing anything. Asking for the element widget builds the tree and fills the
 * grid from the kept table; a later show_table updates both. Letting go saves the grid's height
 * first, and grid_actual_height answers from that while no grid exists.
 */
#include "printing/qt/qt_print_body_view.h"

#include "printing/qt/report_grid_widget.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace Skorvan {

namespace {

QStringList qt_texts(const std::vector<std::string>& texts)
{
    QStringList converted;
    converted.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) {
        converted.push_back(QString::fromStdString(text));
    }
    return converted;
}

}  // namespace

qt_print_body_view::~qt_print_body_view()
{
    delete body_.data();
}

QWidget* qt_print_body_view::element_widget()
{
    // Also true after a parent has deleted the tree, which is then built anew.
    if (!body_) {
        build();
    }
    return body_.data();
}

void qt_print_body_view::build()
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
    show_on_grid();
}

void qt_print_body_view::let_go_of_widgets()
{
    if (grid_) {
        // Must come before the delete, which destroys the grid as a child of the body and clears
        // both pointers.
        laid_out_height_ = grid_->height();
    }
    delete body_.data();
}

void qt_print_body_view::show_table(const report_table& table)
{
    table_ = table;
    show_on_grid();
}

void qt_print_body_view::show_on_grid()
{
    // Without a grid the table is only kept; build() calls this again once there is one.
    if (!grid_) {
        return;
    }
    std::vector<QStringList> rows;
    rows.reserve(table_.rows.size());
    for (const auto& texts : table_.rows) {
        rows.push_back(qt_texts(texts));
    }
    grid_->show_table(qt_texts(table_.headers), std::move(rows));
}

double qt_print_body_view::grid_actual_height() const
{
    return grid_ ? grid_->height() : laid_out_height_;
}

}  // namespace Skorvan
