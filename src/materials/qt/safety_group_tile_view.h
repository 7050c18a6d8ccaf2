#pragma once

#include <QAbstractItemView>

class QAbstractItemModel;
class QListView;
class QWidget;

namespace Skorvan {

// The tiles of a safety-group list, named "safety_group_grid_view": a wrapping grid of fixed
// tiles over `tiles` (which the view then owns), selected one or many at a time.
QListView* make_safety_group_tile_view(QWidget* parent, QAbstractItemModel* tiles, QAbstractItemView::SelectionMode selection);

}  // namespace Skorvan
