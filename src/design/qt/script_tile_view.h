#pragma once

// A grid view of the script page: its items as tiles that wrap across the width, an item click
// reported with its row, and the selected rows reported whenever the selection changes, also
// after the view was given its model.

#include <QListView>

#include <cstddef>
#include <functional>
#include <vector>

namespace Skorvan {

class script_tile_view final : public QListView {
public:
    explicit script_tile_view(QWidget* parent = nullptr);

    // Called with the selected rows, ascending, after every change of the selection.
    std::function<void(const std::vector<std::size_t>& rows)> selection_changed_handler;

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

}  // namespace Skorvan
