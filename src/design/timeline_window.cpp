/*
 * Each function derives a new window from its arguments and keeps no state, so the caller must
 * store the result.
 */
#include "design/timeline_window.h"

#include "model/number_parser.h"

#include <algorithm>

namespace Skorvan {

timeline_window timeline_zoom(const timeline_window& window, double direction, double time)
{
    const double width = window.width();
    double start = 0.0;
    double new_width = width;
    if (window.from <= time && time < window.to) {
        // Passing the test implies from < to, so the division is never by zero. Zooming 10..20 in
        // at 12 gives place 0.2, width 8 and the window 10.4..18.4.
        const double place = (time - window.from) / width;
        new_width = std::max(timeline_window_min_width, (1.0 + timeline_zoom_step * direction) * width);
        start = time - place * new_width;
    } else {
        start = time - width / 2.0;
    }
    // Clamping slides the window instead of cutting it, so the time can lose its place: 0..10
    // zoomed out at 8 would start at -1.6 and becomes 0..12.
    const double from = std::max(0.0, start);
    return {from, from + new_width};
}

timeline_window timeline_scroll_left(const timeline_window& window)
{
    if (window.from >= timeline_scroll_step) {
        return {window.from - timeline_scroll_step, window.to - timeline_scroll_step};
    }
    return {0.0, window.width()};
}

timeline_window timeline_scroll_right(const timeline_window& window)
{
    return {window.from + timeline_scroll_step, window.to + timeline_scroll_step};
}

std::optional<timeline_window> timeline_typed_range(std::string_view from_text, std::string_view to_text)
{
    const auto from = DataModels::number_parser::parse_decimal(from_text);
    const auto to = DataModels::number_parser::parse_decimal(to_text);
    // A reversed range has a negative width and is refused here too, as is 3 to 4, exactly the
    // minimum.
    if (!from || !to || *to - *from <= timeline_window_min_width) {
        return std::nullopt;
    }
    return timeline_window{*from, *to};
}

timeline_window timeline_view_all(double script_length)
{
    return {0.0, std::max(timeline_window_min_width, script_length)};
}

}  // namespace Skorvan
