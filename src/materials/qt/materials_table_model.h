#pragma once

#include "model/material_item.h"
#include "model/observable_collection.h"

#include <QAbstractTableModel>

#include <memory>
#include <string_view>
#include <vector>

namespace Skorvan {

// The rows of the materials grid: one per material of the database list, one column per entry
// of the column table. Each row listens to its material and refreshes only the cell of the
// property it announces (the whole row on an empty name); a material replaced by itself, which is
// how the list repeats its items' announcements, moves no row.
class materials_table_model final : public QAbstractTableModel {
public:
    // Numbers as numbers and texts as texts, for the sorting view.
    static constexpr int sort_role = Qt::UserRole + 1;
    // The swatch column's colour_brush bands as a QLinearGradient (a QBrush).
    static constexpr int swatch_role = Qt::UserRole + 2;
    // The column's property name, in the horizontal header.
    static constexpr int tag_role = Qt::UserRole + 3;

    explicit materials_table_model(observable_collection<DataModels::material_item>& materials, QObject* parent = nullptr);
    ~materials_table_model() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    std::shared_ptr<DataModels::material_item> material_at(int row) const;
    // Where the column showing `property` is; -1 for none.
    static int column_of(std::string_view property);

private:
    void list_changed(const collection_changed_args<DataModels::material_item>& change);
    void material_changed(const bindable& sender, std::string_view name);
    subscription hook(const std::shared_ptr<DataModels::material_item>& material);
    void hook_all();

    observable_collection<DataModels::material_item>& materials_;
    subscription list_hook_;
    std::vector<subscription> row_hooks_;  // row_hooks_[i] listens to materials_[i]
};

}  // namespace Skorvan
