#pragma once

#include "materials/qt/safety_group_tile_view.h"
#include "model/observable_collection.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace Skorvan {

// The tiles of a safety-group list: each shows its group's number (as stored, from 0) and
// resolved name as they were when the tile was given its group. A tile is given its group anew
// when the list announces that group replaced, which the list does for every rename.
template <class group_item>
class safety_group_tiles_model final : public QAbstractListModel {
public:
    explicit safety_group_tiles_model(observable_collection<group_item>& groups, QObject* parent = nullptr)
        : QAbstractListModel(parent), groups_(groups)
    {
        take_all();
        hook_ = groups_.CollectionChanged.subscribe(
            [this](const auto&, const collection_changed_args<group_item>& change) { list_changed(change); });
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(texts_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.row() < 0 || index.row() >= rowCount()) {
            return {};
        }
        switch (role) {
        case Qt::DisplayRole: return texts_[static_cast<std::size_t>(index.row())];
        case Qt::SizeHintRole: return safety_group_tile_size;
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default: return {};
        }
    }

private:
    static QString text_of(const std::shared_ptr<group_item>& group)
    {
        if (!group) {
            return {};
        }
        return QString::number(group->group_number()) + QLatin1Char('\n') + QString::fromStdString(group->get_group_name());
    }

    void take_all()
    {
        texts_.clear();
        for (const auto& group : groups_) {
            texts_.push_back(text_of(group));
        }
    }

    void list_changed(const collection_changed_args<group_item>& change)
    {
        if (change.action == collection_change_action::replace) {
            const auto at = static_cast<std::size_t>(change.new_starting_index);
            texts_[at] = text_of(change.new_items.front());
            const QModelIndex tile = index(static_cast<int>(at));
            Q_EMIT dataChanged(tile, tile);
            return;
        }
        beginResetModel();
        take_all();
        endResetModel();
    }

    observable_collection<group_item>& groups_;
    std::vector<QString> texts_;
    subscription hook_;
};

}  // namespace Skorvan
