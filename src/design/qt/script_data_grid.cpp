/*
 * Sets up a table for selecting whole rows and turns Qt's cell-based selection into a plain list
 * of row numbers. Each real selection change passes through selected_rows_of, which also works for
 * other item views, and on to the handler if one is set.
 */
#include "design/qt/script_data_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace Skorvan {

script_data_grid::script_data_grid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keeps the view from sorting by itself when a header is clicked.
    setSortingEnabled(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void script_data_grid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // A new model with nothing selected changes no selection.
    if (selection_changed_handler && !(selected.isEmpty() && deselected.isEmpty())) {
        selection_changed_handler(selected_rows_of(*this));
    }
}

std::vector<std::size_t> selected_rows_of(const QAbstractItemView& view)
{
    std::vector<std::size_t> rows;
    // A view has no selection model until it is given a model.
    if (view.selectionModel() == nullptr) {
        return rows;
    }
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    // A selected row yields one index per column, so rows 2 and 5 in three columns give six
    // entries. Sorting puts equal ones side by side, as unique needs, leaving 2 and 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace Skorvan
