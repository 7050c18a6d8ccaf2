// Z-order commands: the selected movable items go one place up or down, to the top or to the
// bottom, and every movable item is renumbered with consecutive whole numbers around dynamic_mid.
//
// Items are ordered by their z values compared as doubles; equal values keep the order in which
// they are drawn (of two equal items the later one in the item list is drawn above), so a sort
// never shuffles them.

#include "placement_surface/placement_surface.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double mid = placement_item_z_order::dynamic_mid;

// Positions of the items in the surface's item list, which is their drawing order among equals.
std::unordered_map<const placement_item*, std::size_t> drawing_positions(const placement_item::item_list& all)
{
    std::unordered_map<const placement_item*, std::size_t> positions;
    positions.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        positions.emplace(all[i].get(), i);
    }
    return positions;
}

// Sorts bottom first (the order they are drawn in) or top first (the reverse).
void sort_by_stacking(std::vector<placement_item*>& items, const placement_item::item_list& all, bool top_first)
{
    const auto positions = drawing_positions(all);
    const auto below = [&](const placement_item* a, const placement_item* b) {
        if (a->z_order_get() != b->z_order_get()) {
            return a->z_order_get() < b->z_order_get();
        }
        return positions.at(a) < positions.at(b);
    };
    if (top_first) {
        std::sort(items.begin(), items.end(), [&](const placement_item* a, const placement_item* b) { return below(b, a); });
    } else {
        std::sort(items.begin(), items.end(), below);
    }
}

double half_of(std::size_t n) { return static_cast<double>(n / 2); }

// Each selected entry swaps with the one before it; the empty slot (null) at the front lets the
// first entry "move" without leaving the list.
void move_selected_forward(std::vector<placement_item*>& entries, const std::vector<placement_item*>& sel)
{
    const std::unordered_set<const placement_item*> chosen(sel.begin(), sel.end());
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (chosen.contains(entries[i])) {
            std::swap(entries[i - 1], entries[i]);
        }
    }
}

}  // namespace

std::vector<placement_item*> placement_surface::movable_items_sorted(bool top_first) const
{
    std::vector<placement_item*> movable;
    for (const auto& item : all_placement_items_) {
        if (item->z_order_movable()) {
            movable.push_back(item.get());
        }
    }
    sort_by_stacking(movable, all_placement_items_, top_first);
    return movable;
}

std::vector<placement_item*> placement_surface::movable_among(const item_list& selected) const
{
    std::vector<placement_item*> sel;
    for (const auto& item : selected) {
        if (item && item->owning_surface_ == this && item->z_order_movable()) {
            sel.push_back(item.get());
        }
    }
    return sel;
}

void placement_surface::apply_z_order(placement_item& item, double z_order)
{
    item.z_order_ = z_order;
    item.item_canvas_->set_z_index(z_order);
}

void placement_surface::renumber_downwards(const std::vector<placement_item*>& top_first, double z)
{
    for (placement_item* item : top_first) {
        if (item != nullptr) {
            apply_z_order(*item, z);
            z -= 1.0;
        }
    }
}

void placement_surface::renumber_upwards(const std::vector<placement_item*>& bottom_first, double z)
{
    for (placement_item* item : bottom_first) {
        if (item != nullptr) {
            apply_z_order(*item, z);
            z += 1.0;
        }
    }
    z_order_dynamic_top_next_ = z;
}

void placement_surface::placement_item_z_up(const item_list& selected)
{
    std::vector<placement_item*> entries = movable_items_sorted(true);
    entries.insert(entries.begin(), nullptr);
    move_selected_forward(entries, movable_among(selected));
    const double z = mid + half_of(entries.size());
    z_order_dynamic_top_next_ = z + 1.0;
    renumber_downwards(entries, z);
}

void placement_surface::placement_item_z_down(const item_list& selected)
{
    std::vector<placement_item*> entries = movable_items_sorted(false);
    entries.insert(entries.begin(), nullptr);
    move_selected_forward(entries, movable_among(selected));
    renumber_upwards(entries, mid - half_of(entries.size()));
}

void placement_surface::placement_item_z_to_top(const item_list& selected)
{
    std::vector<placement_item*> sel = movable_among(selected);
    const std::unordered_set<const placement_item*> chosen(sel.begin(), sel.end());
    std::vector<placement_item*> others;
    for (placement_item* item : movable_items_sorted(false)) {
        if (!chosen.contains(item)) {
            others.push_back(item);
        }
    }
    sort_by_stacking(sel, all_placement_items_, false);
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    others.insert(others.end(), sel.begin(), sel.end());
    renumber_upwards(others, mid - half_of(others.size()));
}

void placement_surface::placement_item_z_to_bottom(const item_list& selected)
{
    std::vector<placement_item*> sel = movable_among(selected);
    const std::unordered_set<const placement_item*> chosen(sel.begin(), sel.end());
    std::vector<placement_item*> others;
    for (placement_item* item : movable_items_sorted(true)) {
        if (!chosen.contains(item)) {
            others.push_back(item);
        }
    }
    sort_by_stacking(sel, all_placement_items_, true);
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    others.insert(others.end(), sel.begin(), sel.end());
    const double z = mid + half_of(others.size());
    z_order_dynamic_top_next_ = z + 1.0;
    renumber_downwards(others, z);
}

}  // namespace Skorvan::PlacementSurface
