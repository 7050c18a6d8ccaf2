/*
 * Shows the application's label settings as a read-only Qt table that keeps no copy of them. Row
 * counts and cell texts are read from the live collection whenever a view asks, and
 * AppSettingsPage supplies the headings and the cell texts. The collection's change event, hooked
 * in the constructor, leads to list_changed, which tells the views what to read again.
 */
#include "shell/qt/label_settings_table_model.h"

#include "shell/app_settings_page.h"

namespace Skorvan {

label_settings_table_model::label_settings_table_model(DataModels::application_settings& app_settings, QObject* parent)
    : QAbstractTableModel(parent), list_(app_settings.labels_settings)
{
    hook_ = list_.CollectionChanged.subscribe(
        [this](const observable_collection<DataModels::label_settings>&,
               const collection_changed_args<DataModels::label_settings>& change) { list_changed(change); });
}

int label_settings_table_model::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no child rows.
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int label_settings_table_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(AppSettingsPage::label_settings_columns.size());
}

QVariant label_settings_table_model::data(const QModelIndex& index, int role) const
{
    // A view can still ask for a row that has just gone, such as row 3 of a list shrunk to 3
    // entries; it gets an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size()) {
        return {};
    }
    const auto& entry = list_[static_cast<std::size_t>(index.row())];
    // A null entry keeps its row but shows blank cells.
    if (!entry) {
        return {};
    }
    return QString::fromStdString(AppSettingsPage::label_settings_cell_text(*entry, static_cast<std::size_t>(index.column())));
}

QVariant label_settings_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= AppSettingsPage::label_settings_columns.size()) {
        return {};
    }
    const std::string_view header = AppSettingsPage::label_settings_columns[static_cast<std::size_t>(section)];
    return QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
}

// The list announces a change after making it, so anything but an entry's own change redraws the
// whole grid.
void label_settings_table_model::list_changed(const collection_changed_args<DataModels::label_settings>& change)
{
    // A replace leaves the row count alone, so index 2 repaints just row 2 from column 0 to the
    // last. An index of -1 falls through to the reset.
    if (change.action == collection_change_action::replace && change.new_starting_index >= 0 &&
        change.new_starting_index < static_cast<std::ptrdiff_t>(list_.size())) {
        const int row = static_cast<int>(change.new_starting_index);
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    endResetModel();
}

}  // namespace Skorvan
