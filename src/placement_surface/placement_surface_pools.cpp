// Items of a surface: making and preparing them, the pools of cue and sequence items (taken from
// and given back to the front, so the item given back last is the next one out), giving items
// back and flushing them.

#include "placement_surface/placement_surface.h"

#include "placement_surface/cue_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <algorithm>
#include <unordered_set>

namespace Skorvan::PlacementSurface {

namespace {

// Does nothing when the item is absent, so flush_placement_item can try both pools without asking
// which one holds it.
template <class Pool>
void remove_from_pool(Pool& pool, const placement_item& item)
{
    const auto found = std::find_if(pool.begin(), pool.end(), [&](const auto& held) { return held.get() == &item; });
    if (found != pool.end()) {
        pool.erase(found);
    }
}

}  // namespace

template <class T>
std::shared_ptr<T> placement_surface::take_pooled(std::deque<std::shared_ptr<T>>& pool)
{
    // A destroyed surface still hands out an item, but one that is neither pooled nor put on the
    // canvas.
    if (destroyed_) {
        return make_item<T>();
    }
    if (pool.empty()) {
        // An empty pool is refilled with a whole batch. Pooled items are already on the canvas and
        // in all_placement_items_, only collapsed, so taking one out just clears its flag.
        for (std::size_t i = 0; i < pool_batch_size; ++i) {
            auto item = make_item<T>();
            item->pooled_ = true;
            pool.push_back(item);
            prepare_placement_item(item);
        }
    }
    auto item = std::move(pool.front());
    pool.pop_front();
    item->pooled_ = false;
    return item;
}

std::shared_ptr<cue_placement_item> placement_surface::take_cue_item() { return take_pooled(cue_placement_item_cache_); }

std::shared_ptr<sequence_placement_item> placement_surface::take_sequence_item()
{
    return take_pooled(sequence_placement_item_cache_);
}

void placement_surface::prepare_placement_item(const std::shared_ptr<placement_item>& item)
{
    if (!item || destroyed_ || item->owning_surface_ != this) {
        return;
    }
    // This link is what lets item_under get from a hit canvas to its item.
    item->item_canvas_->set_data_context(item);
    item->set_placement_visibility(visibility::collapsed);
    placement_canvas_.add_child(item->item_canvas_);
    all_placement_items_.push_back(item);
}

void placement_surface::return_placement_item(const std::shared_ptr<placement_item>& item)
{
    // The pooled_ test makes a second return harmless; otherwise the item would be in the pool
    // twice and could go to two takers.
    if (!item || item->owning_surface_ != this || item->pooled_) {
        return;
    }
    const placement_item_type type = placement_item_utils::get_type(*item);
    if (type == placement_item_type_unknown) {
        return;
    }
    // Deactivation comes before pooling, so an item does not wait in the pool still active,
    // selected or part of a drag.
    if (item->state_ != placement_item_state_inactive) {
        item->deactivate();
    }
    if (type == placement_item_type_cue) {
        item->pooled_ = true;
        cue_placement_item_cache_.push_front(std::static_pointer_cast<cue_placement_item>(item));
    } else if (type == placement_item_type_sequence) {
        item->pooled_ = true;
        sequence_placement_item_cache_.push_front(std::static_pointer_cast<sequence_placement_item>(item));
    } else {
        // Types without a pool leave the surface for good.
        flush_placement_item(item);
    }
}

void placement_surface::flush_placement_item(const std::shared_ptr<placement_item>& item)
{
    if (!item || item->owning_surface_ != this) {
        return;
    }
    placement_canvas_.remove_child(*item->item_canvas_);
    std::erase(all_placement_items_, item);
    std::erase(moving_items_, item);
    if (item->pooled_) {
        remove_from_pool(cue_placement_item_cache_, *item);
        remove_from_pool(sequence_placement_item_cache_, *item);
    }
    // Must come after the pool removal, because it clears the pooled_ flag tested there.
    detach(*item);
}

void placement_surface::flush_all_items()
{
    // Iterates over a copy, since deactivate may change the list. The ownership test skips items
    // that an earlier deactivation has already detached.
    const item_list items = all_placement_items_;
    for (const auto& item : items) {
        if (item->state_ != placement_item_state_inactive && item->owning_surface_ == this) {
            item->deactivate();
        }
    }
    // Every item leaves at once: one pass over the canvas instead of one per item.
    std::unordered_set<const visual_element*> canvases;
    canvases.reserve(all_placement_items_.size());
    for (const auto& item : all_placement_items_) {
        canvases.insert(item->item_canvas_.get());
        detach(*item);
    }
    // The set holds raw pointers, so the item lists are cleared only after this call.
    placement_canvas_.remove_children(canvases);
    all_placement_items_.clear();
    cue_placement_item_cache_.clear();
    sequence_placement_item_cache_.clear();
    moving_items_.clear();
}

void placement_surface::detach(placement_item& item)
{
    item.item_canvas_->clear_data_context();
    // With no owner, the item fails the ownership checks, so returning or flushing it again does
    // nothing.
    item.owning_surface_ = nullptr;
    item.pooled_ = false;
    // Forgetting the hovered item keeps the next hover from sending an exit to an item that has
    // left.
    if (hovered_item_.lock().get() == &item) {
        hovered_item_.reset();
    }
}

}  // namespace Skorvan::PlacementSurface
