#include "design/qt/script_tile_view.h"

#include "design/qt/script_data_grid.h"

namespace Skorvan {

script_tile_view::script_tile_view(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Each tile as wide as its own text: one size for all would cut longer names to the first's.
    setUniformItemSizes(false);
    setSpacing(2);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void script_tile_view::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    // A new model with nothing selected changes no selection.
    if (selection_changed_handler && !(selected.isEmpty() && deselected.isEmpty())) {
        selection_changed_handler(selected_rows_of(*this));
    }
}

}  // namespace Skorvan
