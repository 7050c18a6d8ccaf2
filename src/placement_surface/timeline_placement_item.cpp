/*
 * Wraps the base item's state changes so that associates are reported only after a real change.
 * Each override notes the state, lets the base act and then compares; an unchanged state gives an
 * empty list, which keeps linked items from passing one change round forever. The item also holds
 * one subscription to the pause-point list, whose changes rerun the colour check until
 * deactivation.
 */
#include "placement_surface/timeline_placement_item.h"

namespace Skorvan::PlacementSurface {

timeline_placement_item::timeline_placement_item(placement_surface& surface, const rectangle_look& look)
    : placement_item(surface)
{
    rectangle_->set_look(look);
    setup_ui_element(rectangle_);
}

void timeline_placement_item::follow_pause_points(const pause_point_sequences* pause_points)
{
    // Dropping the old hook first means a second call never leaves two lists driving the check.
    // time_check is not called here, so the bar keeps its colour until the list changes or a
    // derived item runs the check.
    pause_points_hook_.reset();
    pause_point_sequences_list_ = pause_points;
    if (pause_points != nullptr) {
        pause_points_hook_ = pause_points->CollectionChanged.subscribe(
            [this](const pause_point_sequences&, const collection_changed_args<DataModels::sequence>&) { time_check(); });
    }
}

void timeline_placement_item::deactivate()
{
    // The hook goes before the base deactivates, so a list change cannot recolour an item that is
    // being shut down.
    pause_points_hook_.reset();
    pause_point_sequences_list_ = nullptr;
    placement_item::deactivate();
}

// Selecting works from normal and highlighted, but highlighting leaves a selected item alone.
// Being static, it can be asked about another item's state before any change is made.
bool timeline_placement_item::changes(placement_item_states state, state_operation operation)
{
    switch (operation) {
    case state_operation::highlight:
        return state == placement_item_state_normal;
    case state_operation::unhighlight:
        return state == placement_item_state_highlighted;
    case state_operation::select:
        return state == placement_item_state_normal || state == placement_item_state_highlighted;
    case state_operation::unselect:
        return state == placement_item_state_selected;
    }
    return false;
}

auto timeline_placement_item::associates_if_changed(placement_item_states before, state_operation operation) const
    -> item_list
{
    return get_state() != before ? associates_to_spread(operation) : item_list{};
}

auto timeline_placement_item::highlight(const item_list& all_items, double x, double y, double w, double h) -> item_list
{
    // Read before the base call, which may overwrite the state; the same order holds in the three
    // methods below.
    const auto before = get_state();
    placement_item::highlight(all_items, x, y, w, h);
    return associates_if_changed(before, state_operation::highlight);
}

auto timeline_placement_item::unhighlight(const item_list& all_items, double x, double y, double w, double h)
    -> item_list
{
    const auto before = get_state();
    placement_item::unhighlight(all_items, x, y, w, h);
    return associates_if_changed(before, state_operation::unhighlight);
}

auto timeline_placement_item::select(const item_list& all_items, double x, double y, double w, double h) -> item_list
{
    const auto before = get_state();
    placement_item::select(all_items, x, y, w, h);
    return associates_if_changed(before, state_operation::select);
}

auto timeline_placement_item::unselect(const item_list& all_items, double x, double y, double w, double h) -> item_list
{
    const auto before = get_state();
    placement_item::unselect(all_items, x, y, w, h);
    return associates_if_changed(before, state_operation::unselect);
}

std::shared_ptr<placement_item> coverage_placement_item(
    const std::weak_ptr<DataModels::coverage_item_interface>& coverage_item)
{
    // An expired link and an object that is no placement_item both give null, so callers test for
    // one empty result.
    return std::dynamic_pointer_cast<placement_item>(coverage_item.lock());
}

}  // namespace Skorvan::PlacementSurface
