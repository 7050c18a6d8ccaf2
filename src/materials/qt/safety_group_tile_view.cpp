/*
 * Sets up a list view that lays its items out as fixed, wrapping tiles and hands it the model to
 * own.
 */
#include "materials/qt/safety_group_tile_view.h"

#include <QListView>

namespace Skorvan {

namespace {

// The gap between tiles.
constexpr QSize tile_gap(6, 6);

}  // namespace

QListView* make_safety_group_tile_view(QWidget* parent, QAbstractItemModel* tiles, QAbstractItemView::SelectionMode selection)
{
    auto* view = new QListView(parent);
    view->setObjectName(QStringLiteral("safety_group_grid_view"));
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    // A cell is the tile plus the gap: 164 + 6 by 46 + 6, so 170 by 52.
    view->setGridSize(safety_group_tile_size + tile_gap);
    view->setWordWrap(true);
    view->setSelectionMode(selection);
    // setModel doesn't take ownership, so the parent is set explicitly.
    tiles->setParent(view);
    view->setModel(tiles);
    return view;
}

}  // namespace Skorvan
