// Activation of an item on its surface: the z value, automatic placement at the least crowded
// spot of the view window, and the overlap query that placement and the rubber band share.

#include "placement_surface/placement_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Skorvan::PlacementSurface {

namespace {

// Rectangles overlap when each starts strictly before the other ends on both axes.
bool overlaps(const placement_item& item, double x, double y, double w, double h)
{
    return item.left_get() < x + w && item.top_get() < y + h && x < item.get_width_end() && y < item.get_height_end();
}

bool of_kind(const placement_item& item, const placememt_surface_interface::item_types& kinds)
{
    return std::find(kinds.begin(), kinds.end(), placement_item_utils::get_type(item)) != kinds.end();
}

bool counts_as_obstacle(const placement_item& item, const placememt_surface_interface::item_types& kinds)
{
    return item.interaction_allowed() && item.get_state() != placement_item_state_inactive && !of_kind(item, kinds);
}

// The next position of a scan; stops a scan whose step no longer moves it (a tiny step at a
// huge coordinate), which would otherwise never end.
bool advance(double& position, double step)
{
    const double next = position + step;
    if (next == position) {
        return false;
    }
    position = next;
    return true;
}

}  // namespace

void placement_surface::placement_item_activated(placement_item& item)
{
    if (std::isnan(item.z_order_)) {
        item.z_order_ = z_order_dynamic_top_next_;
        z_order_dynamic_top_next_ += 1.0;
    }
    apply_z_order(item, item.z_order_);
    if (std::isnan(item.left_) || std::isnan(item.top_)) {
        place_automatically(item);
    }
    placement_redraw_item(item);
}

void placement_surface::place_automatically(placement_item& item)
{
    auto* iface = host();
    const item_types ignored = iface != nullptr ? iface->auto_position_ignore_types(*this) : item_types{};
    const bool free_x = std::isnan(item.left_);
    const bool free_y = std::isnan(item.top_);
    const double column_start = free_x ? left_ : item.left_;
    const double column_end = free_x ? width_end_ : item.left_ + item.width_;
    const double row_start = free_y ? top_ : item.top_;
    const double row_end = free_y ? height_end_ : item.top_ + item.height_;
    double best_left = column_start;
    double best_top = row_start;
    // A free axis of no size would be scanned for ever: such an item lands at the start.
    const bool scannable = !(free_x && item.width_ <= 0.0) && !(free_y && item.height_ <= 0.0);
    if (scannable) {
        std::size_t best_count = std::numeric_limits<std::size_t>::max();
        for (double x = column_start; x < column_end;) {
            for (double y = row_start; y < row_end;) {
                const std::size_t count = count_overlapping(x, y, item.width_, item.height_, ignored);
                if (count < best_count) {
                    best_count = count;
                    best_left = x;
                    best_top = y;
                }
                if (!advance(y, item.height_)) {
                    break;
                }
            }
            if (!advance(x, item.width_)) {
                break;
            }
        }
    }
    item.left_ = best_left;
    item.top_ = best_top;
}

std::size_t placement_surface::count_overlapping(double x, double y, double w, double h, const item_types& kinds) const
{
    std::size_t count = 0;
    for (const auto& item : all_placement_items_) {
        // The rectangle first: it rules out nearly every item at the cost of four comparisons.
        if (overlaps(*item, x, y, w, h) && counts_as_obstacle(*item, kinds)) {
            ++count;
        }
    }
    return count;
}

auto placement_surface::get_overlapping_placement_items(double x, double y, double w, double h,
                                                        const item_types& kinds) const -> item_list
{
    item_list found;
    for (const auto& item : all_placement_items_) {
        if (overlaps(*item, x, y, w, h) && counts_as_obstacle(*item, kinds)) {
            found.push_back(item);
        }
    }
    return found;
}

}  // namespace Skorvan::PlacementSurface
