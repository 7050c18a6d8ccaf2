#pragma once

// A data grid of the script page: whole rows selected, column headers that report clicks (the
// page's sorting reads the clicked column's tag and sets the mark itself), and the selected rows
// reported whenever the selection changes, also after the grid was given its model.

#include <QTableView>

#include <cstddef>
#include <functional>
#include <vector>

namespace Skorvan {

class script_data_grid final : public QTableView {
public:
    explicit script_data_grid(QWidget* parent = nullptr);

    // Called with the selected rows, ascending, after every change of the selection.
    std::function<void(const std::vector<std::size_t>& rows)> selection_changed_handler;

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

// The rows `view`'s selection holds, ascending and each once.
std::vector<std::size_t> selected_rows_of(const QAbstractItemView& view);

}  // namespace Skorvan
