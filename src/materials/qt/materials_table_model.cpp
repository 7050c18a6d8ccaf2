/*
 * Presents an observable list of materials to Qt as a read-only table whose cells are computed on
 * request from the material and the column table, with nothing cached. One subscription on the
 * list keeps the rows current, and one per material keeps the cells current. The list handler
 * changes the per-row subscriptions together with Qt's row bookkeeping, because entry i of both
 * has to mean the same material.
 */
#include "materials/qt/materials_table_model.h"

#include "materials/materials_grid_columns.h"
#include "materials/qt/colour_brush_qt.h"

namespace Skorvan {

using DataModels::material_item;

// Rows already in the list are hooked first, so that row_hooks_ has its full length before a list
// change indexes into it. The callbacks capture this, so the subscriptions must not outlive the
// model.
materials_table_model::materials_table_model(observable_collection<material_item>& materials, QObject* parent)
    : QAbstractTableModel(parent), materials_(materials)
{
    hook_all();
    list_hook_ = materials_.CollectionChanged.subscribe(
        [this](const auto&, const collection_changed_args<material_item>& change) { list_changed(change); });
}

materials_table_model::~materials_table_model() = default;

int materials_table_model::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(materials_.size());
}

int materials_table_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(materials_grid_columns::count);
}

std::shared_ptr<material_item> materials_table_model::material_at(int row) const
{
    // The sign is tested before the cast, which would turn -1, the row of an invalid index, into a
    // huge unsigned number.
    if (row < 0 || static_cast<std::size_t>(row) >= materials_.size()) {
        return nullptr;
    }
    return materials_[static_cast<std::size_t>(row)];
}

int materials_table_model::column_of(std::string_view property)
{
    for (std::size_t i = 0; i < materials_grid_columns::columns.size(); ++i) {
        if (materials_grid_columns::columns[i].property == property) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QVariant materials_table_model::data(const QModelIndex& index, int role) const
{
    const auto material = material_at(index.row());
    // A null entry in the list ends here too and shows as an empty row.
    if (!material || index.column() < 0 || index.column() >= columnCount()) {
        return {};
    }
    const auto& column = materials_grid_columns::columns[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(materials_grid_columns::cell_text(column, *material));
    case swatch_role:
        return column.kind == grid_cell_kind::swatch ? QVariant(to_qbrush(materials_grid_columns::swatch(*material))) : QVariant();
    case sort_role:
        switch (column.kind) {
        // The value keeps its numeric type, so a sort puts 9 before 10, whereas text would put
        // "10" first. The member pointer is read only in the branch for its own kind.
        case grid_cell_kind::number: return (*material.*column.number)();
        // As an integer, false sorts before true.
        case grid_cell_kind::truth: return (*material.*column.truth)() ? 1 : 0;
        case grid_cell_kind::text: return QString::fromStdString(materials_grid_columns::cell_text(column, *material));
        case grid_cell_kind::swatch: return {};
        }
        return {};
    default: return {};
    }
}

QVariant materials_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers fall through to Qt's default, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const auto& column = materials_grid_columns::columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        // The length is passed explicitly, so the text need not end in a null character.
        return QString::fromUtf8(column.header.data(), static_cast<qsizetype>(column.header.size()));
    }
    if (role == tag_role) {
        return QString::fromUtf8(column.property.data(), static_cast<qsizetype>(column.property.size()));
    }
    return {};
}

subscription materials_table_model::hook(const std::shared_ptr<material_item>& material)
{
    // A null material still yields a subscription object, so its row keeps a slot in row_hooks_
    // and later rows stay aligned.
    if (!material) {
        return {};
    }
    return material->PropertyChanged.subscribe([this](const bindable& sender, std::string_view name) { material_changed(sender, name); });
}

void materials_table_model::hook_all()
{
    row_hooks_.clear();
    for (const auto& material : materials_) {
        row_hooks_.push_back(hook(material));
    }
}

void materials_table_model::material_changed(const bindable& sender, std::string_view name)
{
    // The row is looked up at each announcement instead of being captured in the hook, because
    // inserts and removals shift rows after the hook is made.
    const auto row = materials_.index_of(dynamic_cast<const material_item*>(&sender));
    if (row < 0) {
        return;
    }
    const int at = static_cast<int>(row);
    // One property can affect several columns that need not be adjacent, so each cell is announced
    // separately.
    for (const std::size_t column : materials_grid_columns::columns_refreshed_by(name)) {
        const QModelIndex cell = index(at, static_cast<int>(column));
        Q_EMIT dataChanged(cell, cell);
    }
}

void materials_table_model::list_changed(const collection_changed_args<material_item>& change)
{
    switch (change.action) {
    case collection_change_action::add: {
        const int at = static_cast<int>(change.new_starting_index);
        const int count = static_cast<int>(change.new_items.size());
        // Qt takes an inclusive last row: 3 items added at 2 are announced as rows 2 to 4.
        beginInsertRows({}, at, at + count - 1);
        for (int i = 0; i < count; ++i) {
            // Offsetting by i keeps the new hooks in item order and pushes the hooks of later rows
            // down by one each time.
            row_hooks_.insert(row_hooks_.begin() + at + i, hook(change.new_items[static_cast<std::size_t>(i)]));
        }
        endInsertRows();
        return;
    }
    case collection_change_action::remove: {
        const int at = static_cast<int>(change.old_starting_index);
        const int count = static_cast<int>(change.old_items.size());
        beginRemoveRows({}, at, at + count - 1);
        // The iterator range excludes its end, unlike the row range above: removing 2 rows at 5
        // announces 5 to 6 and erases from 5 up to but not including 7.
        row_hooks_.erase(row_hooks_.begin() + at, row_hooks_.begin() + at + count);
        endRemoveRows();
        return;
    }
    case collection_change_action::replace: {
        // An item replaced by itself repeats one of its announcements, which its row hears anyway.
        if (change.new_items == change.old_items) {
            return;
        }
        const int at = static_cast<int>(change.new_starting_index);
        // Assigning over the old subscription makes the row follow the material it now shows. No
        // other row shifts, so announcing this row from first to last column is enough.
        row_hooks_[static_cast<std::size_t>(at)] = hook(change.new_items.front());
        Q_EMIT dataChanged(index(at, 0), index(at, columnCount() - 1));
        return;
    }
    case collection_change_action::move:
    case collection_change_action::reset:
        // A move is treated like a reset: the hooks are rebuilt in the new list order rather than
        // shuffled. The price is that attached views drop their selection and current index.
        beginResetModel();
        hook_all();
        endResetModel();
        return;
    }
}

}  // namespace Skorvan
