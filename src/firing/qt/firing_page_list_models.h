#pragma once

// Qt models over the firing page's own lists, holding no copies: each model reads the page's
// collection when asked and follows its changes.
//
//   - show_rows_model: the active firing list (an observable collection) or the time line (a list
//     the page replaces as a whole, announced by reset()); `row_role` gives the row data to the
//     delegates, `fire_time_role` the active list's sort key.
//   - safety_groups_model: a safety-group list as "number name".
//   - pause_points_model: the script clock's pending pause points, hint and time.

#include "model/fire_timer_pause_point.h"
#include "model/firing_file_time_line_view_data.h"
#include "model/observable_collection.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

namespace Skorvan {

using show_row = DataModels::firing_file_time_line_view_data;

enum show_rows_roles : int {
    row_role = Qt::UserRole + 1,  // const show_row*
    fire_time_role,               // double
};

// The row data behind an index of a show_rows_model (or a proxy over one); null for none.
const show_row* show_row_at(const QModelIndex& index);

class show_rows_model final : public QAbstractListModel {
public:
    // Follows the collection's changes.
    explicit show_rows_model(const observable_collection<show_row>& rows, QObject* parent = nullptr);
    // Reads `rows` afresh at each reset().
    explicit show_rows_model(const std::vector<std::shared_ptr<show_row>>& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void reset();

private:
    void follow(const collection_changed_args<show_row>& change);
    const std::shared_ptr<show_row>& at(int row) const;

    const std::vector<std::shared_ptr<show_row>>* rows_;
    subscription hook_;
};

// The number, then the resolved name, of each group of a list the page fills and empties in place.
class safety_groups_model final : public QAbstractListModel {
public:
    template <class Item>
    explicit safety_groups_model(const observable_collection<Item>& groups, QObject* parent = nullptr)
        : QAbstractListModel(parent),
          size_([&groups] { return static_cast<int>(groups.size()); }),
          number_([&groups](int row) { return groups[static_cast<std::size_t>(row)]->group_number(); }),
          name_([&groups](int row) { return groups[static_cast<std::size_t>(row)]->get_group_name(); })
    {
        hook_ = groups.CollectionChanged.subscribe([this](const auto&, const auto&) {
            beginResetModel();
            endResetModel();
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The group number of a row.
    std::int32_t group_number(int row) const { return number_(row); }

private:
    std::function<int()> size_;
    std::function<std::int32_t(int)> number_;
    std::function<std::string(int)> name_;
    subscription hook_;
};

class pause_points_model final : public QAbstractTableModel {
public:
    explicit pause_points_model(const DataModels::fire_timer_pause_point_list& points, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reset();

private:
    const DataModels::fire_timer_pause_point_list& points_;
};

}  // namespace Skorvan
