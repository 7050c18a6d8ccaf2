#pragma once

// How a host spreads the rows of a report over its pages: each page takes the next rows of the
// view, in the order the view shows them, as many as its grid holds; only the last page may hold
// fewer. The design page's print callbacks call it for every report job:
//
//     get_page:      if (!paging.next_page_due(previous, rows.size())) return nullptr;  // else a new page
//     populate_page: paging.fill_page<wiring_connection>(page, rows);
//     post_process:  report_paging::number_page(page, index, count);

#include "platform/print_page.h"
#include "printing/print_body_report.h"
#include "printing/print_report.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace Skorvan {

class debug_log;

class report_paging {
public:
    explicit report_paging(debug_log& log);

    // Whether the report has a further page. The first page of a pagination (no previous page)
    // starts again from the first row, so an empty view gives no page at all.
    bool next_page_due(const print_page* previous_page, std::size_t row_count);

    // Hands the page's body the next rows: as many as its grid holds, at least one, so a page too
    // small for a row still moves the job on.
    template <class Row>
    void fill_page(print_page& page, std::span<const std::shared_ptr<Row>> rows)
    {
        auto* body = dynamic_cast<print_body_report<Row>*>(report_of(page).get_body());
        if (body == nullptr) {
            throw std::logic_error("the report page has no body for these rows");
        }
        const auto [first, count] = take_rows(body->visible_rows_count(), rows.size());
        const auto taken = rows.subspan(first, count);
        body->set_data(std::vector<std::shared_ptr<Row>>(taken.begin(), taken.end()));
    }

    // "Page index + 1 of count" on a report page.
    static void number_page(print_page& page, std::int32_t page_index, std::int32_t page_count);

    // The next row to print.
    std::size_t print_report_row_index() const { return print_report_row_index_; }

private:
    struct row_range {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    static print_report& report_of(print_page& page);
    row_range take_rows(std::int32_t visible_rows_count, std::size_t row_count);

    debug_log& dbg_log_;
    std::size_t print_report_row_index_ = 0;
};

}  // namespace Skorvan
