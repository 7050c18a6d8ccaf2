#pragma once

#include <QAbstractItemView>
#include <QSize>

class QAbstractItemModel;
class QListView;
class QWidget;

namespace Skorvan {

// A tile fills its place in the grid, so a click anywhere on it picks it.
inline constexpr QSize safety_group_tile_size{164, 46};

// The tiles of a safety-group list, named "safety_group_grid_view": a wrapping grid of tiles over
// `tiles` (which the view then owns), selected one or many at a time.
QListView* make_safety_group_tile_view(QWidget* parent, QAbstractItemModel* tiles, QAbstractItemView::SelectionMode selection);

}  // namespace Skorvan
