#pragma once

// script_grid_model<Row>: one grid or tile view of the script page over one of the page's views
// and a column table. The model follows the view change by change: an insertion, removal or move
// is the same row change here, a row that changed is redrawn whole (a cue's pass-through columns
// and a tile change without announcing their own names), and a reset is a model reset. Cells are
// read from the row when Qt draws them; nothing is copied but the rows themselves, so the model's
// row count always agrees with what it reports between its begin and end calls.
//
//     auto* model = new script_grid_model<cue>(page.script_cue_list_view(), script_grid_columns::cues(), grid);
//     grid->setModel(model);
//
// A list without a view of its own (the sequence's positions and materials, the safety groups)
// shows through a plain view the model owns. UI thread only.

#include "design/collection_view.h"
#include "design/qt/script_grid_roles.h"
#include "design/script_grid_columns.h"
#include "materials/qt/colour_brush_qt.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

namespace Skorvan {

template <class Row>
class script_grid_model final : public QAbstractTableModel {
public:
    using row_ptr = std::shared_ptr<Row>;

    script_grid_model(const collection_view<Row>& rows, script_grid_column_table<Row> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), view_(&rows), columns_(columns), rows_(rows.rows())
    {
        hook_ = rows.ViewChanged.subscribe(
            [this](const collection_view<Row>&, const view_change& change) { view_changed(change); });
    }

    // Over a list in its own order, through a plain view of its own.
    script_grid_model(const observable_collection<Row>& list, script_grid_column_table<Row> columns,
                      QObject* parent = nullptr)
        : script_grid_model(std::make_unique<collection_view<Row>>(list), columns, parent)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Row* row = row_at(index.row()).get();
        if (row == nullptr || index.column() < 0 || index.column() >= columnCount()) {
            return {};
        }
        const auto& column = columns_[static_cast<std::size_t>(index.column())];
        if (role == Qt::DisplayRole && column.text != nullptr) {
            return QString::fromStdString(column.text(*row));
        }
        if (role == script_grid_swatch_role && column.brush != nullptr) {
            return QVariant(to_qbrush(column.brush(*row)));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        const auto& column = columns_[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) {
            return QString::fromUtf8(column.header.data(), static_cast<qsizetype>(column.header.size()));
        }
        if (role == script_grid_column_tag_role) {
            return QString::fromUtf8(column.tag.data(), static_cast<qsizetype>(column.tag.size()));
        }
        return {};
    }

    // The row shown at `row`; none outside the rows. A reference, so drawing a cell takes no
    // count on the row.
    const row_ptr& row_at(int row) const
    {
        static const row_ptr none;
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
            return none;
        }
        return rows_[static_cast<std::size_t>(row)];
    }

    // The column whose tag is `tag`; -1 for none.
    int column_of(std::string_view tag) const
    {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].tag == tag) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    script_grid_model(std::unique_ptr<collection_view<Row>> owned, script_grid_column_table<Row> columns, QObject* parent)
        : script_grid_model(*owned, columns, parent)
    {
        own_view_ = std::move(owned);
    }

    void view_changed(const view_change& change)
    {
        Q_ASSERT_X(QThread::currentThread() == thread(), "script_grid_model", "a grid's view changed off the UI thread");
        const auto& shown = view_->rows();
        const int at = static_cast<int>(change.index);
        const int from = static_cast<int>(change.old_index);
        switch (change.kind) {
        case view_change_kind::insert:
            beginInsertRows({}, at, at);
            rows_.insert(rows_.begin() + at, shown[change.index]);
            endInsertRows();
            return;
        case view_change_kind::remove:
            beginRemoveRows({}, from, from);
            rows_.erase(rows_.begin() + from);
            endRemoveRows();
            return;
        case view_change_kind::move:
            // Qt names the row the moved one goes before, counted before the move.
            beginMoveRows({}, from, from, {}, at > from ? at + 1 : at);
            rows_.erase(rows_.begin() + from);
            rows_.insert(rows_.begin() + at, shown[change.index]);
            endMoveRows();
            redraw(at);
            return;
        case view_change_kind::row_changed:
            rows_[change.index] = shown[change.index];
            redraw(at);
            return;
        case view_change_kind::reset:
            beginResetModel();
            rows_ = shown;
            endResetModel();
            return;
        }
    }

    // The whole row: a cell may show a row's property under a name the row never announces.
    void redraw(int row)
    {
        if (columnCount() > 0) {
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }

    std::unique_ptr<collection_view<Row>> own_view_;
    const collection_view<Row>* view_;
    script_grid_column_table<Row> columns_;
    std::vector<row_ptr> rows_;  // as the view showed them at its last change
    subscription hook_;
};

}  // namespace Skorvan
