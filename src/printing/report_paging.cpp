/*
 * Cuts a report's rows into pages by one running index. next_page_due resets it at the start of a
 * pagination and take_rows moves it on, so 45 rows at 20 a page give 20, 20 and 5, and then no
 * further page.
 */
#include "printing/report_paging.h"

#include "model/debug_log.h"

#include <algorithm>
#include <string>

namespace Skorvan {

report_paging::report_paging(debug_log& log) : dbg_log_(log) {}

bool report_paging::next_page_due(const print_page* previous_page, std::size_t row_count)
{
    if (previous_page == nullptr) {
        print_report_row_index_ = 0;
    }
    return print_report_row_index_ < row_count;
}

report_paging::row_range report_paging::take_rows(std::int32_t visible_rows_count, std::size_t row_count)
{
    std::size_t wanted = 0;
    if (visible_rows_count > 0) {
        wanted = static_cast<std::size_t>(visible_rows_count);
    } else {
        dbg_log_.log("Report paging: the page holds " + std::to_string(visible_rows_count) + " rows; printing one");
        wanted = 1;
    }
    // Should the view now have fewer rows than were already handed out, first stops at its end;
    // otherwise the unsigned subtraction below would wrap round.
    const std::size_t first = std::min(print_report_row_index_, row_count);
    const std::size_t count = std::min(wanted, row_count - first);
    print_report_row_index_ = first + count;
    return {first, count};
}

print_report& report_paging::report_of(print_page& page)
{
    auto* report = dynamic_cast<print_report*>(&page);
    if (report == nullptr) {
        throw std::logic_error("the page is not a report page");
    }
    return *report;
}

void report_paging::number_page(print_page& page, std::int32_t page_index, std::int32_t page_count)
{
    report_of(page).page_number_set(page_index + 1, page_count);
}

}  // namespace Skorvan
