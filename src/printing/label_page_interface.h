#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan {

class label_interface;

// One printed label sheet: it makes its own kind of cell and places accepted cells left to right,
// then top to bottom.
class label_page_interface {
public:
    virtual ~label_page_interface() = default;

    // A new empty cell of the sheet's own kind.
    virtual std::shared_ptr<label_interface> create_label() = 0;
    // Places the cell at the next free position; false (and nothing changes) for a cell of the
    // other kind or when the sheet is full.
    virtual bool add_label(std::shared_ptr<label_interface> cell) = 0;
    virtual std::int32_t labels_per_sheet() const = 0;
    virtual std::string name() const = 0;
};

}  // namespace Skorvan
