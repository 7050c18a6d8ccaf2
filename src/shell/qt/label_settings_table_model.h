#pragma once

#include "model/application_settings.h"
#include "model/event.h"

#include <QAbstractTableModel>

namespace Skorvan {

// The label settings grid's rows: one per entry of the settings' list, with the settings page's
// column texts, following the list's changes and every entry's own announcements.
class label_settings_table_model final : public QAbstractTableModel {
public:
    explicit label_settings_table_model(DataModels::application_settings& app_settings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void list_changed(const collection_changed_args<DataModels::label_settings>& change);

    observable_collection<DataModels::label_settings>& list_;
    subscription hook_;
};

}  // namespace Skorvan
