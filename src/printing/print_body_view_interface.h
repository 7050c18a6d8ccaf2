#pragma once

#include "printing/report_table.h"

namespace Skorvan {

class print_element;

// What a report body asks of its data grid. Heights are device-independent pixels; the header
// and row heights are fixed by the grid's layout and set how many rows a page holds.
class print_body_view_interface {
public:
    virtual ~print_body_view_interface() = default;

    // Shows exactly these headers and rows, in order.
    virtual void show_table(const report_table& table) = 0;
    // The grid's height after the last layout pass.
    virtual double grid_actual_height() const = 0;
    virtual double column_header_height() const = 0;
    virtual double row_height() const = 0;
    // The grid's elements for the page frame; null for a view that only exists in tests.
    virtual print_element* platform_element() = 0;
};

}  // namespace Skorvan
