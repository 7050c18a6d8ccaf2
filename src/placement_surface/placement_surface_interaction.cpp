// Pointer interaction of the placement surface: hover, click selection with Shift toggling,
// the rubber band, dragging within each item's limits, the wheel, and cancelling.

#include "placement_surface/placement_surface.h"

#include <algorithm>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double pointer_area = 1.0;  // units: the action area of a pointer event is 1 by 1

bool is_mouse(const pointer_event& event) { return event.device == pointer_device::mouse; }

}  // namespace

// --- Routing --------------------------------------------------------------------------------------

std::shared_ptr<placement_item> placement_surface::item_under(point position) const
{
    // Hit testing yields a canvas, not an item. The way back is the data context that
    // prepare_placement_item sets and detach clears, so a canvas without one gives null, as does
    // an item owned by another surface.
    const visual_canvas* hit = placement_canvas_.hit_test(position);
    if (hit == nullptr) {
        return nullptr;
    }
    auto item = hit->data_context();
    return item && item->owning_surface_ == this ? item : nullptr;
}

void placement_surface::hover(const std::shared_ptr<placement_item>& item, const pointer_event& event)
{
    const auto previous = hovered_item_.lock();
    if (previous == item) {
        return;
    }
    // Stored before the exit handler runs, so hovered_item_ already names the new item, or
    // nothing, while the old one is unhighlighted.
    hovered_item_ = item;
    if (previous && previous->owning_surface_ == this) {
        placement_item_pointer_exited(*previous, event);
    }
}

void placement_surface::pointer_pressed(const pointer_event&)
{
    // A press alone does nothing: a drag begins with the first move after it.
}

// The item handler goes first and returns true only for a move with no button held over an
// interactive item. Everything else, including every move with a button down, falls through to the
// canvas handler. destroyed_ is tested after the item handler because that handler calls into the
// host.
void placement_surface::pointer_moved(const pointer_event& event)
{
    const auto item = item_under(event.position);
    hover(item, event);
    if (item && placement_item_pointer_moved(*item, event)) {
        return;
    }
    if (!destroyed_) {
        placement_canvas_pointer_moved(event);
    }
}

void placement_surface::pointer_released(const pointer_event& event)
{
    const auto item = item_under(event.position);
    if (item && placement_item_pointer_released(*item, event)) {
        return;
    }
    if (!destroyed_) {
        placement_canvas_pointer_released(event);
    }
}

bool placement_surface::pointer_wheel_changed(const pointer_event& event)
{
    return placement_canvas_pointer_wheel_changed(event);
}

void placement_surface::pointer_exited(const pointer_event& event) { hover(nullptr, event); }

// Clamps to the canvas before scaling, so a pointer dragged outside it counts as being on its
// edge. With a width of 800, units_per_x_ of 0.5 and left_ of 10, pixel 900 becomes 800 * 0.5 + 10
// = 410 and pixel -5 becomes 10.
point placement_surface::to_units(point pixels) const
{
    const double x = std::min(placement_canvas_.width(), std::max(0.0, pixels.x)) * units_per_x_ + left_;
    const double y = std::min(placement_canvas_.height(), std::max(0.0, pixels.y)) * units_per_y_ + top_;
    return {x, y};
}

// --- Item handlers --------------------------------------------------------------------------------

bool placement_surface::placement_item_pointer_moved(placement_item& item, const pointer_event& event)
{
    if (!is_mouse(event)) {
        return false;
    }
    const point at = to_units(event.position);
    if (auto* h = host()) {
        h->mouse_position(*this, at.x, at.y);
    }
    // Ownership is checked after the host call, since the host may have flushed the item in
    // response.
    if (!interaction_allowed_ || !item.interaction_ || item.owning_surface_ != this) {
        return false;
    }
    if (!event.held.any()) {
        recursively_highlight(item, at.x, at.y, pointer_area, pointer_area);
        return true;
    }
    // A drag starts only from an item that is already selected. Moving with the left button down
    // over an unselected item also returns false, and the canvas handler then draws a band
    // instead.
    if (band_visible() || !event.held.left || drag_active() || item.state_ != placement_item_state_selected) {
        return false;
    }
    // Not used: the canvas's handler makes the first drag step (displacement 0) for this event.
    begin_drag(at.x, at.y);
    return false;
}

void placement_surface::placement_item_pointer_exited(placement_item& item, const pointer_event& event)
{
    if (interaction_allowed_ && item.interaction_ && is_mouse(event) && !event.held.any()) {
        const point at = to_units(event.position);
        recursively_unhighlight(item, at.x, at.y, pointer_area, pointer_area);
    }
}

bool placement_surface::placement_item_pointer_released(placement_item& item, const pointer_event& event)
{
    if (!interaction_allowed_ || !item.interaction_ || band_visible() || drag_active()) {
        return false;  // the canvas ends the band or the drag
    }
    if (!is_mouse(event)) {
        return false;
    }
    const point at = to_units(event.position);
    // A plain click on a selected item leaves the whole selection as it is, and with Shift it
    // unselects that item. A plain click on an unselected item replaces the selection, and with
    // Shift it adds to it. The host hears of the click in all four cases.
    if (item.state_ == placement_item_state_selected) {
        if (event.shift_held) {
            recursively_unselect(item, at.x, at.y, pointer_area, pointer_area);
        }
    } else {
        if (!event.shift_held) {
            unselect_all();
        }
        recursively_select(item, at.x, at.y, pointer_area, pointer_area);
    }
    if (auto* h = host()) {
        h->item_clicked(*this, item.shared_from_this());
    }
    // True keeps the canvas handler from running; its unselect_all would undo the selection just
    // made.
    return true;
}

// --- Canvas handlers ------------------------------------------------------------------------------

void placement_surface::placement_canvas_pointer_moved(const pointer_event& event)
{
    if (!is_mouse(event)) {
        return;
    }
    const point at = to_units(event.position);
    if (auto* h = host()) {
        h->mouse_position(*this, at.x, at.y);
    }
    if (!event.held.left || !interaction_allowed_) {
        return;
    }
    if (drag_active()) {
        drag_step(at.x, at.y);
    } else {
        draw_band(at.x, at.y);
    }
}

void placement_surface::placement_canvas_pointer_released(const pointer_event& event)
{
    // Tested before the device, so a release from any device ends a visible band.
    if (band_visible()) {
        end_band(event.shift_held);
        return;
    }
    if (!is_mouse(event)) {
        return;
    }
    const point at = to_units(event.position);
    if (drag_active()) {
        // The host gets the pointer's whole displacement, not limited by the items: a drag from
        // 100 to 130 reports 30 even where x_move_allowed held an item back. moving_items_ is
        // cleared only after the call, which needs the list.
        if (auto* h = host()) {
            h->movement_ended(*this, moving_items_, at.x - moving_begun_left_, at.y - moving_begin_top_);
        }
        moving_items_.clear();
        return;
    }
    if (auto* h = host()) {
        h->mouse_position(*this, at.x, at.y);
    }
    // A click on empty canvas is used up by clearing the selection. mouse_clicked is sent only
    // when no item reported being unselected.
    if (!unselect_all()) {
        if (auto* h = host()) {
            h->mouse_clicked(*this, at.x, at.y);
        }
    }
}

bool placement_surface::placement_canvas_pointer_wheel_changed(const pointer_event& event)
{
    auto* h = host();
    // A positive delta zooms by -1, anything else, zero included, by 1. Without a host the wheel
    // counts as not handled.
    return h != nullptr && h->zoom(*this, event.wheel_delta > 0.0 ? -1.0 : 1.0);
}

// --- Band and drag --------------------------------------------------------------------------------

void placement_surface::draw_band(double x, double y)
{
    // The first call of a band fixes its anchor corner, in units; later calls only move the
    // opposite corner.
    if (!band_visible()) {
        selection_rectangle_->set_visibility(visibility::visible);
        selection_left_ = x;
        selection_top_ = y;
    }
    // The pointer may be on either side of the anchor, so a negative extent is turned round:
    // anchor 50 and pointer 20 give w = -30, which becomes l = 20 and w = 30.
    double l = selection_left_;
    double w = x - l;
    if (w < 0.0) {
        l = x;
        w = -w;
    }
    double t = selection_top_;
    double h = y - t;
    if (h < 0.0) {
        t = y;
        h = -h;
    }
    // The inverse of to_units: the band is computed in units but the rectangle is placed in canvas
    // pixels. end_band converts back the same way.
    selection_rectangle_->set_position((l - left_) / units_per_x_, (t - top_) / units_per_y_);
    selection_rectangle_->set_size(w / units_per_x_, h / units_per_y_);
}

void placement_surface::end_band(bool shift_held)
{
    // Without Shift the band replaces the selection; with Shift it adds to it.
    if (!shift_held) {
        unselect_all();
    }
    const double x = selection_rectangle_->left() * units_per_x_ + left_;
    const double y = selection_rectangle_->top() * units_per_y_ + top_;
    const double w = selection_rectangle_->width() * units_per_x_;
    const double h = selection_rectangle_->height() * units_per_y_;
    selection_rectangle_->set_visibility(visibility::collapsed);
    auto* iface = host();
    const item_types unselectable = iface != nullptr ? iface->get_unselectable_types(*this) : item_types{};
    // The query also leaves out inactive items and those that do not allow interaction. It returns
    // its own list, so selecting cannot disturb this loop.
    for (const auto& item : get_overlapping_placement_items(x, y, w, h, unselectable)) {
        // The part of the band over the item.
        const double area_left = std::max(x, item->left_);
        const double area_top = std::max(y, item->top_);
        // A band from 10 to 40 over an item from 30 to 80 gives area_left 30 and a width of
        // min(40, 80) - 30 = 10.
        const double area_width = std::min(x + w, item->get_width_end()) - area_left;
        const double area_height = std::min(y + h, item->get_height_end()) - area_top;
        recursively_select(*item, area_left, area_top, area_width, area_height);
    }
}

// Takes along every selected item, not just the one under the pointer, and saves each position so
// that a cancel can restore it. It appends to moving_items_, so it must not be called during a
// drag.
void placement_surface::begin_drag(double x, double y)
{
    for (const auto& item : all_placement_items_) {
        if (item->state_ == placement_item_state_selected) {
            item->pre_move_left_ = item->left_;
            item->pre_move_top_ = item->top_;
            moving_items_.push_back(item);
        }
    }
    moving_begun_left_ = x;
    moving_begin_top_ = y;
    if (auto* h = host()) {
        h->movement_started(*this, moving_items_);
    }
}

void placement_surface::drag_step(double x, double y)
{
    // Measured from the start of the drag, not from the previous step: from 100, moves to 110 and
    // then 130 give 10 and then 30. x_move_allowed and y_move_allowed turn this total into the
    // item's new position.
    const double dx = x - moving_begun_left_;
    const double dy = y - moving_begin_top_;
    for (const auto& item : moving_items_) {
        item->left_ = item->x_move_allowed(dx);
        item->top_ = item->y_move_allowed(dy);
        placement_redraw_item(*item);
    }
    if (auto* h = host()) {
        h->movement_moving(*this, moving_items_);
    }
}

// Leaves moving_items_ filled, because cancel_all_item_interaction still has to pass the restored
// items to the host.
void placement_surface::put_back_moving_items()
{
    for (const auto& item : moving_items_) {
        item->left_ = item->pre_move_left_;
        item->top_ = item->pre_move_top_;
        placement_redraw_item(*item);
    }
}

placement_surface::state_operation_scope::state_operation_scope(placement_surface& surface) : surface_(surface)
{
    // Only the outermost scope takes a new serial. When selecting an item leads to two associates,
    // the nested scopes find the depth above zero, so the whole recursive pass shares one serial.
    if (surface_.state_operation_depth_++ == 0) {
        ++surface_.state_operation_serial_;
    }
}

// --- Selection and cancelling ---------------------------------------------------------------------

auto placement_surface::get_selected_placement_items() const -> item_list
{
    item_list selected;
    for (const auto& item : all_placement_items_) {
        if (item->state_ == placement_item_state_selected) {
            selected.push_back(item);
        }
    }
    return selected;
}

bool placement_surface::unselect_all()
{
    bool any = false;
    for (const auto& item : all_placement_items_) {
        // unselect() has to stand left of ||; the other way round, the first true would skip every
        // item after it.
        any = item->unselect() || any;
    }
    return any;
}

void placement_surface::cancel_all_item_interaction()
{
    // The host sees a cancelled drag as a last move back to the old positions, then an end with
    // displacement 0, 0.
    if (drag_active()) {
        put_back_moving_items();
        if (auto* h = host()) {
            h->movement_moving(*this, moving_items_);
        }
        if (auto* h = host()) {
            h->movement_ended(*this, moving_items_, 0.0, 0.0);
        }
        moving_items_.clear();
    }
    selection_rectangle_->set_visibility(visibility::collapsed);
    unselect_all();
}

// Takes a single item out of a running drag and puts it back where it began; the other moving
// items carry on.
void placement_surface::remove_item_interaction(placement_item& item)
{
    const auto moving = std::find_if(moving_items_.begin(), moving_items_.end(),
                                     [&](const std::shared_ptr<placement_item>& held) { return held.get() == &item; });
    if (moving != moving_items_.end()) {
        item.left_ = item.pre_move_left_;
        item.top_ = item.pre_move_top_;
        moving_items_.erase(moving);
    }
    item.unselect();
}

void placement_surface::placement_item_deactivated(placement_item& item)
{
    item.set_placement_visibility(visibility::collapsed);
    remove_item_interaction(item);
}

// select returns the associates to be selected next, and each gets the same area. The recursion
// ends at items that return none; the three functions below work the same way.
void placement_surface::recursively_select(placement_item& item, double x, double y, double w, double h)
{
    const state_operation_scope scope(*this);
    for (const auto& associate : item.select(all_placement_items_, x, y, w, h)) {
        recursively_select(*associate, x, y, w, h);
    }
}

void placement_surface::recursively_unselect(placement_item& item, double x, double y, double w, double h)
{
    const state_operation_scope scope(*this);
    for (const auto& associate : item.unselect(all_placement_items_, x, y, w, h)) {
        recursively_unselect(*associate, x, y, w, h);
    }
}

void placement_surface::recursively_highlight(placement_item& item, double x, double y, double w, double h)
{
    const state_operation_scope scope(*this);
    for (const auto& associate : item.highlight(all_placement_items_, x, y, w, h)) {
        recursively_highlight(*associate, x, y, w, h);
    }
}

void placement_surface::recursively_unhighlight(placement_item& item, double x, double y, double w, double h)
{
    const state_operation_scope scope(*this);
    for (const auto& associate : item.unhighlight(all_placement_items_, x, y, w, h)) {
        recursively_unhighlight(*associate, x, y, w, h);
    }
}

}  // namespace Skorvan::PlacementSurface
