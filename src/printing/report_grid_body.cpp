/*
 * Works out how many rows fit in a report body's grid from the sizes its view reports, and passes
 * the other calls on to the view or the derived body.
 */
#include "printing/report_grid_body.h"

#include "model/debug_log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Skorvan {

report_grid_body::report_grid_body(debug_log& log, std::unique_ptr<print_body_view_interface> view)
    : dbg_log_(log), view_(std::move(view))
{
}

std::int32_t report_grid_body::visible_rows_count() const
{
    const double row_height = view_->row_height();
    // A grid 500 high with a header of 28 and rows of 24 gives 472 / 24, cut to 19. A row height
    // of zero or less becomes NaN, which the test below catches.
    const double rows = row_height > 0 ? std::trunc((view_->grid_actual_height() - view_->column_header_height()) / row_height)
                                       : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(rows)) {
        dbg_log_.log("Report body: no row fits, row height " + std::to_string(row_height));
        return 0;
    }
    // Clamped first, since casting a double outside the int32 range is undefined.
    constexpr auto low = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::clamp(rows, low, high));
}

print_element* report_grid_body::body_element()
{
    return view_->platform_element();
}

void report_grid_body::print_body_report_unloaded()
{
    release_rows();
}

}  // namespace Skorvan
