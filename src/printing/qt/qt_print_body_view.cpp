#include "printing/qt/qt_print_body_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace Skorvan {

namespace {

constexpr int cell_padding = 4;

// Column headers in flat colours drawn as shapes: the style's own header pictures would print as
// bitmaps.
class flat_header final : public QHeaderView {
public:
    explicit flat_header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

    QSize sectionSizeFromContents(int logical_index) const override
    {
        const QString text = model() != nullptr ? model()->headerData(logical_index, orientation()).toString() : QString();
        return {fontMetrics().horizontalAdvance(text) + 2 * cell_padding, height()};
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override
    {
        painter->save();
        painter->fillRect(rect, QColor(0xe6, 0xe6, 0xe6));
        painter->setPen(QColor(0x9a, 0x9a, 0x9a));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->setPen(QColor(0x60, 0x60, 0x60));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(Qt::black);
        const QString text = model()->headerData(logical_index, orientation()).toString();
        painter->drawText(rect.adjusted(cell_padding, 0, -cell_padding, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};

}  // namespace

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
    grid->setHorizontalHeader(new flat_header(grid));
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
