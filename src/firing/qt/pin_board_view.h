#pragma once

// The pin board: a tile per firing address in use, each drawing what pin_board_firing_unit_item
// says (cue buttons dimmed to 0.4 when they cannot be pressed, lamps in the action's colour).
// Dragging a tile moves it: its data is removed from the page's list and added at the new place,
// which is how the page hears of a new order.

#include "firing/pin_board_firing_unit_item.h"
#include "model/observable_collection.h"
#include "platform/coalesced_ui_work.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;
class QListView;
class QPushButton;

namespace Skorvan {

class cue_lamp;

class pin_board_firing_unit_item_widget final : public QFrame, public pin_board_firing_unit_item_view_interface {
public:
    pin_board_firing_unit_item_widget(ui_dispatcher& ui, QWidget* parent);

    pin_board_firing_unit_item& item() { return item_; }

    void set_firing_address_text(std::string text) override;
    void set_cue_button(std::int32_t cue, bool enabled, double opacity) override;
    void set_cue_lamp(std::int32_t cue, std::uint32_t argb) override;

    QPushButton* cue_button(std::int32_t cue) const { return buttons_.at(static_cast<std::size_t>(cue)); }
    double cue_button_opacity(std::int32_t cue) const;
    Skorvan::cue_lamp* lamp(std::int32_t cue) const { return lamps_.at(static_cast<std::size_t>(cue)); }

private:
    pin_board_firing_unit_item item_;
    QLabel* address_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::vector<QGraphicsOpacityEffect*> opacities_;
    std::vector<Skorvan::cue_lamp*> lamps_;
};

// The page's pin-board list as rows that can be dragged to a new place.
class pin_board_model final : public QAbstractListModel {
public:
    using data_list = observable_collection<DataModels::pin_board_firing_unit_data>;
    explicit pin_board_model(data_list& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool moveRows(const QModelIndex& source_parent, int source_row, int count, const QModelIndex& destination_parent,
                  int destination_child) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    // Moves a tile to `to` (its place in the list before the move is left out).
    void move_tile(int from, int to);
    // Every row is as big as a tile, so the view gives each tile's holder its whole size.
    void set_tile_size(QSize size) { tile_size_ = size; }

private:
    data_list& rows_;
    QSize tile_size_;
    subscription hook_;
};

class pin_board_view final : public QObject {
public:
    pin_board_view(QListView& list, ui_dispatcher& ui, pin_board_model::data_list& rows);

    void refresh();
    pin_board_model& model() { return *model_; }
    // The tile of a row, or none.
    pin_board_firing_unit_item_widget* tile(int row) const;

private:
    void rebuild();

    QListView& list_;
    ui_dispatcher& ui_;
    pin_board_model::data_list& rows_;
    pin_board_model* model_;
    // Tiles survive a change of the list here: a moved or added row builds no other tile.
    QWidget* stash_;
    std::map<const DataModels::pin_board_firing_unit_data*, pin_board_firing_unit_item_widget*> by_data_;
    coalesced_ui_work layout_;
};

}  // namespace Skorvan
