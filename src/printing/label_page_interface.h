#pragma once

#include "platform/print_page.h"
#include "printing/label_interface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan {

// One printed label sheet page ("Avery J8165", "Avery L7654"). It places the cells it accepts at
// the sheet's positions, row by row, until it is full.
class label_page_interface : public print_page {
public:
    // A new empty label cell of the sheet's own kind.
    virtual std::shared_ptr<label_interface> create_label() = 0;
    // Places the cell at the next free position; false when the sheet does not take it (it is
    // full, or the cell is of another sheet's kind), and the cell is then not placed.
    virtual bool add_label(std::shared_ptr<label_interface> cell) = 0;
    // 8 for J8165, 40 for L7654.
    virtual std::int32_t labels_per_sheet() = 0;
    // The sheet type name.
    virtual std::string name() = 0;
};

}  // namespace Skorvan
