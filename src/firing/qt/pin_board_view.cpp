/*
 * Shows the pin board: a draggable tile for each row of the page's list, with sixteen cue lamps
 * and buttons. The model reads that list directly and answers a change of it with a reset. The
 * view parks the tiles in the hidden stash_ when the reset begins and asks layout_ for a rebuild
 * when it ends; rebuild puts them into new holders in the new order. A drop runs through
 * dropMimeData, moveRows and move_tile, which changes the list and so starts the same path.
 */
#include "firing/qt/pin_board_view.h"

#include "firing/qt/cue_lamp.h"
#include "platform/qt/exception_boundary.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {
namespace {

constexpr int cues_per_tile = 16;
constexpr int cue_columns = 8;
const QString row_mime_type = QStringLiteral("application/x-skorvan-pin-board-row");

}  // namespace

pin_board_firing_unit_item_widget::pin_board_firing_unit_item_widget(ui_dispatcher& ui, QWidget* parent)
    : QFrame(parent), item_(ui)
{
    setObjectName(QStringLiteral("pin_board_firing_unit_item"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    address_ = new QLabel(this);
    address_->setObjectName(QStringLiteral("firing_address_text_block"));
    // A press here reaches the list, which drags the tile.
    address_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = address_->font();
    bold.setBold(true);
    address_->setFont(bold);
    column->addWidget(address_);
    auto* grid = new QGridLayout();
    grid->setSpacing(2);
    // Cues count from zero here and from one in captions and object names: cue 11 is button 12, in
    // row 11 / 8 = 1, column 11 % 8 = 3. The three vectors grow together, so one index serves
    // button, effect and lamp.
    for (int cue = 0; cue < cues_per_tile; ++cue) {
        auto* cell = new QVBoxLayout();
        cell->setSpacing(1);
        auto* lamp = new cue_lamp(this);
        lamp->setObjectName(QStringLiteral("cue_lamp_%1").arg(cue + 1));
        auto* button = new QPushButton(QString::number(cue + 1), this);
        button->setObjectName(QStringLiteral("cue_button_%1").arg(cue + 1));
        button->setAutoDefault(false);
        button->setFixedSize(28, 24);
        auto* opacity = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(opacity);
        connect(button, &QPushButton::clicked, this, [this, cue] {
            run_guarded("pin board cue button", [this, cue] { item_.on_cue_button_pressed(cue); });
        });
        cell->addWidget(lamp, 0, Qt::AlignHCenter);
        cell->addWidget(button);
        grid->addLayout(cell, cue / cue_columns, cue % cue_columns);
        buttons_.push_back(button);
        opacities_.push_back(opacity);
        lamps_.push_back(lamp);
    }
    column->addLayout(grid);
    item_.attach_view(this);
}

void pin_board_firing_unit_item_widget::set_firing_address_text(std::string text)
{
    address_->setText(QStringLiteral("Firing address %1").arg(QString::fromStdString(text)));
}

// A cue outside the tile's sixteen is ignored here, while cue_button_opacity throws
// std::out_of_range for it through at().
void pin_board_firing_unit_item_widget::set_cue_button(std::int32_t cue, bool enabled, double opacity)
{
    if (cue < 0 || cue >= static_cast<std::int32_t>(buttons_.size())) {
        return;
    }
    buttons_[static_cast<std::size_t>(cue)]->setEnabled(enabled);
    opacities_[static_cast<std::size_t>(cue)]->setOpacity(opacity);
}

double pin_board_firing_unit_item_widget::cue_button_opacity(std::int32_t cue) const
{
    return opacities_.at(static_cast<std::size_t>(cue))->opacity();
}

void pin_board_firing_unit_item_widget::set_cue_lamp(std::int32_t cue, std::uint32_t argb)
{
    if (cue < 0 || cue >= static_cast<std::int32_t>(lamps_.size())) {
        return;
    }
    lamps_[static_cast<std::size_t>(cue)]->set_colour(argb);
}

// The hook turns each change of the list into a full reset, without saying which rows changed.
// Begin and end follow at once, so the view parks its tiles and requests a rebuild within the one
// notification.
pin_board_model::pin_board_model(data_list& rows, QObject* parent) : QAbstractListModel(parent), rows_(rows)
{
    hook_ = rows_.CollectionChanged.subscribe([this](const auto&, const auto&) {
        beginResetModel();
        endResetModel();
    });
}

int pin_board_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }

QVariant pin_board_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::SizeHintRole && tile_size_.isValid()) {
        return tile_size_;
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return QString::fromStdString(rows_[static_cast<std::size_t>(index.row())]->firing_address_display());
    }
    return {};
}

// Rows can be dragged but take no drop; the invalid index, which stands for the space outside
// them, does. A tile thus lands between others and not on one.
Qt::ItemFlags pin_board_model::flags(const QModelIndex& index) const
{
    const auto base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.isValid() ? base | Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
}

// destination_child is counted before the tile is taken out, move_tile's to after. Moving row 1 in
// front of row 4 therefore asks for place 3, while moving row 4 in front of row 1 asks for place
// 1. A block of several rows is refused.
bool pin_board_model::moveRows(const QModelIndex&, int source_row, int count, const QModelIndex&, int destination_child)
{
    if (count != 1) {
        return false;
    }
    move_tile(source_row, destination_child > source_row ? destination_child - 1 : destination_child);
    return true;
}

QStringList pin_board_model::mimeTypes() const { return {row_mime_type}; }

QMimeData* pin_board_model::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty()) {
        return nullptr;
    }
    auto* data = new QMimeData();
    data->setData(row_mime_type, QByteArray::number(indexes.front().row()));
    return data;
}

bool pin_board_model::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    if (data == nullptr || !data->hasFormat(row_mime_type) || action != Qt::MoveAction) {
        return false;
    }
    bool valid = false;
    const int from = data->data(row_mime_type).toInt(&valid);
    if (!valid) {
        return false;
    }
    // Qt passes row -1 when the drop names no gap: the tile then goes in front of the parent's
    // row, or to the end without a parent. With five tiles and row 1 dropped on free space, to is
    // 5 and moveRows makes it 4, the last place.
    const int to = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    return moveRows({}, from, 1, {}, to);
}

// Indexes out of range and a move to the same place leave the list untouched, so the page hears of
// no new order.
void pin_board_model::move_tile(int from, int to)
{
    const int size = rowCount();
    if (from < 0 || from >= size || to < 0 || to >= size || from == to) {
        return;
    }
    // Removed and added again: the page rewrites its stored order from the addition.
    const auto moved = rows_[static_cast<std::size_t>(from)];
    rows_.remove_at(static_cast<std::size_t>(from));
    rows_.insert(static_cast<std::size_t>(to), moved);
}

pin_board_view::pin_board_view(QListView& list, ui_dispatcher& ui, pin_board_model::data_list& rows)
    : QObject(&list), list_(list), ui_(ui), rows_(rows), model_(new pin_board_model(rows, this)), stash_(new QWidget(&list)),
      layout_(ui, [this] { rebuild(); })
{
    stash_->hide();
    list_.setModel(model_);
    list_.setViewMode(QListView::IconMode);
    list_.setResizeMode(QListView::Adjust);
    list_.setMovement(QListView::Snap);
    list_.setDragDropMode(QAbstractItemView::InternalMove);
    list_.setDefaultDropAction(Qt::MoveAction);
    list_.setSpacing(4);
    // The view deletes the rows' widgets at a reset, later: each tile sits in a holder of its row
    // and moves out of it just before, so only the holder goes.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        for (const auto& [data, tile] : by_data_) {
            tile->setParent(stash_);
        }
    });
    // Finding units or opening a show changes the list once per unit: the tiles are laid out once,
    // for the last order.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { layout_.request(); });
    // Rows already in the list cause no reset, so the first layout is made directly.
    rebuild();
}

// Gives each row a new holder and reuses the tile known for its data. Tiles whose data has left
// the list are deleted here and not at the reset: a dragged tile, absent between removal and
// insertion, keeps its widget.
void pin_board_view::rebuild()
{
    QSize cell;
    std::map<const DataModels::pin_board_firing_unit_data*, pin_board_firing_unit_item_widget*> shown;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const auto& data = rows_[static_cast<std::size_t>(row)];
        auto found = by_data_.find(data.get());
        auto* tile = found != by_data_.end() ? found->second : nullptr;
        if (tile == nullptr) {
            tile = new pin_board_firing_unit_item_widget(ui_, nullptr);
            tile->item().on_data_context_changed(data);
        }
        // Overwritten by each row, so the last tile's size stands for all. Without rows it stays
        // invalid, and the grid size is cleared below.
        cell = tile->sizeHint();
        // Made inside the list's window: a widget that changes window walks that window's whole
        // focus chain, which holds every tile of the page.
        auto* holder = new QWidget(list_.viewport());
        holder->setAutoFillBackground(true);  // covers the row's own text, which is there for accessibility
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tile);
        list_.setIndexWidget(model_->index(row), holder);
        tile->show();
        shown[data.get()] = tile;
    }
    for (const auto& [data, tile] : by_data_) {
        if (!shown.contains(data)) {
            tile->deleteLater();
        }
    }
    by_data_ = std::move(shown);
    model_->set_tile_size(cell);
    list_.setGridSize(cell.isValid() ? cell + QSize(8, 8) : QSize());
}

// Null for a row outside the list and also for one whose tile rebuild has not made yet. refresh
// skips the latter, which gets its data when it is made.
pin_board_firing_unit_item_widget* pin_board_view::tile(int row) const
{
    if (row < 0 || row >= model_->rowCount()) {
        return nullptr;
    }
    const auto found = by_data_.find(rows_[static_cast<std::size_t>(row)].get());
    return found != by_data_.end() ? found->second : nullptr;
}

void pin_board_view::refresh()
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (auto* shown = tile(row)) {
            shown->item().update_display();
        }
    }
}

}  // namespace Skorvan
