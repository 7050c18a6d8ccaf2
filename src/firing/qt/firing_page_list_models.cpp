/*
 * Presents rows, safety groups and pause points to Qt views without copying them: each model reads
 * its source whenever a view asks. The sources must therefore outlive the models. Only a
 * show_rows_model built on an observable collection hears of changes by itself; for a plain vector
 * or the pause points, reset has to be called after a change.
 */
#include "firing/qt/firing_page_list_models.h"

namespace Skorvan {

// Gives null for an invalid index, since its data is an empty variant. The pointer does not own
// the row, so it should not be kept beyond the row's life.
const show_row* show_row_at(const QModelIndex& index)
{
    return static_cast<const show_row*>(index.data(row_role).value<const void*>());
}

show_rows_model::show_rows_model(const observable_collection<show_row>& rows, QObject* parent)
    : QAbstractListModel(parent), rows_(&rows.items())
{
    hook_ = rows.CollectionChanged.subscribe([this](const auto&, const auto& change) { follow(change); });
}

// No subscription here: a plain vector cannot announce changes.
show_rows_model::show_rows_model(const std::vector<std::shared_ptr<show_row>>& rows, QObject* parent)
    : QAbstractListModel(parent), rows_(&rows)
{
}

int show_rows_model::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the list flat.
    return parent.isValid() ? 0 : static_cast<int>(rows_->size());
}

const std::shared_ptr<show_row>& show_rows_model::at(int row) const { return (*rows_)[static_cast<std::size_t>(row)]; }

QVariant show_rows_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& row = at(index.row());
    switch (role) {
    case row_role:
        return QVariant::fromValue(static_cast<const void*>(row.get()));
    case fire_time_role:
        return row->fire_time();
    case Qt::AccessibleTextRole:
    case Qt::DisplayRole:
        // Three decimals, so 1.5 is shown as "1.500".
        return QString::number(row->time(), 'f', 3);
    default:
        return {};
    }
}

void show_rows_model::reset()
{
    beginResetModel();
    endResetModel();
}

// The collection has already changed when it tells us; the views only need to hear where.
void show_rows_model::follow(const collection_changed_args<show_row>& change)
{
    const auto count = [](const auto& items) { return static_cast<int>(items.size()); };
    switch (change.action) {
    case collection_change_action::add: {
        // Qt takes an inclusive last row: two items added at index 5 are announced as rows 5 to 6.
        const auto first = static_cast<int>(change.new_starting_index);
        beginInsertRows({}, first, first + count(change.new_items) - 1);
        endInsertRows();
        break;
    }
    case collection_change_action::remove: {
        const auto first = static_cast<int>(change.old_starting_index);
        beginRemoveRows({}, first, first + count(change.old_items) - 1);
        endRemoveRows();
        break;
    }
    case collection_change_action::replace: {
        const auto first = static_cast<int>(change.new_starting_index);
        const auto last = first + count(change.new_items) - 1;
        Q_EMIT dataChanged(index(first), index(last));
        break;
    }
    default:
        // Any other kind of change makes the views read everything again, which costs them their
        // selection but cannot leave them with stale rows.
        reset();
        break;
    }
}

// Size, number and name come from callables asked on each request, so nothing is cached here.
int safety_groups_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size_(); }

QVariant safety_groups_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        // The name is put in last, so a "%1" inside it is not taken for a place marker.
        return QStringLiteral("%1 %2").arg(number_(index.row())).arg(QString::fromStdString(name_(index.row())));
    }
    return {};
}

pause_points_model::pause_points_model(const DataModels::fire_timer_pause_point_list& points, QObject* parent)
    : QAbstractTableModel(parent), points_(points)
{
}

int pause_points_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

int pause_points_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant pause_points_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    const auto& point = points_[static_cast<std::size_t>(index.row())];
    // An empty entry still counts as a row and is shown blank, so row numbers keep matching list
    // positions.
    if (!point) {
        return {};
    }
    // Column 0 is the hint and column 1 the time, in step with the titles in headerData.
    return QString::fromStdString(index.column() == 0 ? point->hint : point->pause_time_str);
}

QVariant pause_points_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == 0 ? QStringLiteral("Pause point") : QStringLiteral("Time");
}

// Tells the views to drop what they know and read the list again; the list itself is not touched.
void pause_points_model::reset()
{
    beginResetModel();
    endResetModel();
}

}  // namespace Skorvan
