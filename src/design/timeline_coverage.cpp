#include "design/timeline_coverage.h"

#include "placement_surface/timeline_coverage_interface.h"

#include <algorithm>
#include <cmath>

namespace Skorvan {

using PlacementSurface::placement_item;

int timeline_coverage::ascending_time_sort(const placement_item& a, const placement_item& b)
{
    if (a.left_get() == b.left_get()) {
        return 0;
    }
    return a.left_get() < b.left_get() ? -1 : 1;
}

void timeline_coverage::sort_by_time(item_list& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return ascending_time_sort(*a, *b) < 0; });
}

void timeline_coverage::redraw(double visible_start_time, double visible_duration, item_list items)
{
    visible_start_time_ = visible_start_time;
    visible_duration_ = visible_duration;
    items_ = std::move(items);
    redraw();
}

// A column is lit when some item has start <= t < end, t being the time at the column's left
// pixel: the items are sorted by start, and one is passed only once it has ended at t.
void timeline_coverage::redraw()
{
    const std::size_t width = std::min(actual_width_, lit_.size());
    const double step = width > 0 ? visible_duration_ / static_cast<double>(width) : 0.0;
    std::size_t column = 0;
    std::size_t index = 0;
    // Each item is asked once whether it tells a span, not once per column it waits for.
    const timeline_coverage_interface* span = nullptr;
    std::size_t span_index = items_.size();
    while (column < width && index < items_.size()) {
        if (span_index != index) {
            span = dynamic_cast<const timeline_coverage_interface*>(items_[index].get());
            span_index = index;
        }
        // The column's time from its index, so a wide strip gathers no rounding drift.
        const double t = visible_start_time_ + static_cast<double>(column) * step;
        if (span == nullptr) {
            ++index;
        } else if (span->get_start_time() > t) {
            lit_[column++] = 0;
        } else if (span->get_end_time() <= t) {
            ++index;
        } else {
            lit_[column++] = 1;
        }
    }
    std::fill(lit_.begin() + static_cast<std::ptrdiff_t>(column), lit_.end(), std::uint8_t{0});
    if (changed_) {
        changed_();
    }
}

void timeline_coverage::canvas_size_changed(double width, double height)
{
    actual_width_ = std::isfinite(width) && width > 0.0 ? static_cast<std::size_t>(width) : 0;
    actual_height_ = std::isfinite(height) && height > 0.0 ? height : 0.0;
    if (lit_.size() < actual_width_) {
        lit_.resize(actual_width_, 0);
    }
    redraw();
}

std::vector<std::size_t> timeline_coverage::lit_columns() const
{
    std::vector<std::size_t> lit;
    for (std::size_t column = 0; column < lit_.size(); ++column) {
        if (lit_[column] != 0) {
            lit.push_back(column);
        }
    }
    return lit;
}

}  // namespace Skorvan
