#pragma once

// A report body that shows one slice of one of the design page's lists in a data grid. The seven
// bodies (print_body_reports.h) differ only in their row record and their columns.

#include "printing/print_body_view_interface.h"
#include "printing/print_report_body.h"

#include <cstdint>
#include <memory>

namespace Skorvan {

class debug_log;

class report_grid_body : public print_report_body {
public:
    report_grid_body(debug_log& log, std::unique_ptr<print_body_view_interface> view);
    report_grid_body(const report_grid_body&) = delete;
    report_grid_body& operator=(const report_grid_body&) = delete;

    // How many rows fit in the grid as laid out: (height - header height) / row height, truncated;
    // zero or less on a page too small for one row.
    std::int32_t visible_rows_count() const;

    print_element* body_element() override;
    // Lets go of the rows; the grid shows none.
    void print_body_report_unloaded() override;

protected:
    virtual void release_rows() = 0;

    debug_log& dbg_log_;
    std::unique_ptr<print_body_view_interface> view_;
};

}  // namespace Skorvan
