/*
 * Maps the host's view window onto canvas pixels and manages the surface's beginning and end. A
 * new window or canvas size leads to a new scale, then to a redraw in which each active item is
 * clipped to the window and handed its visible part, or collapsed. Construction hooks up input and
 * the hidden rubber band; destroy undoes both and detaches the items.
 */
#include "placement_surface/placement_surface.h"

#include <algorithm>
#include <cmath>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double band_stroke_thickness = 1.0;
constexpr double band_opacity = 0.25;

// Zero comes from an empty window and would divide by zero in the redraw; infinity or NaN comes
// from dividing by a zero canvas size.
bool usable_scale(double units_per_pixel) { return units_per_pixel != 0.0 && std::isfinite(units_per_pixel); }

}  // namespace

placement_surface::placement_surface(surface_canvas& placement_canvas, placememt_surface_interface& iface)
    : placement_canvas_(placement_canvas), iface_(&iface)
{
    placement_canvas_.set_input(this);
    selection_rectangle_->set_visibility(visibility::collapsed);
    selection_rectangle_->set_look({named_colours::white, named_colours::red, thickness::uniform(band_stroke_thickness), {}});
    selection_rectangle_->set_opacity(band_opacity);
    selection_rectangle_->set_z_index(placement_item_z_order::selection);
    // The band is a child of the canvas but not in the item list, so redraws and flushes pass it
    // by.
    placement_canvas_.add_child(selection_rectangle_);
}

placement_surface::~placement_surface()
{
    if (!destroyed_) {
        destroy();
    }
}

void placement_surface::set_visibility(double left, double top, double width, double height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    width_end_ = width + left;
    height_end_ = height + top;
    units_adjust_scaling();
}

bool placement_surface::have_canvas() const { return placement_canvas_.has_declared_size(); }

void placement_surface::units_adjust_scaling()
{
    if (!have_canvas()) {
        return;
    }
    const double units_per_x = width_ / placement_canvas_.width();
    const double units_per_y = height_ / placement_canvas_.height();
    if (units_per_x != units_per_x_ || units_per_y != units_per_y_) {
        units_per_x_ = units_per_x;
        units_per_y_ = units_per_y;
        placement_inform_resized();
    }
    // Runs even when the scale is unchanged, since the window may have moved without changing
    // size.
    placement_redraw_all();
}

void placement_surface::placement_redraw_all()
{
    for (const auto& item : all_placement_items_) {
        placement_redraw_item(*item);
    }
}

void placement_surface::placement_redraw_item(placement_item& item)
{
    if (item.state_ == placement_item_state_inactive) {
        return;
    }
    const double item_right = item.left_ + item.width_;
    const double item_bottom = item.top_ + item.height_;
    // The comparisons are strict, so an item that only touches the window's edge is collapsed, as
    // is one whose left or top is NaN.
    const bool drawable = usable_scale(units_per_x_) && usable_scale(units_per_y_) && item.left_ < width_end_ &&
                          item.top_ < height_end_ && left_ < item_right && top_ < item_bottom;
    if (!drawable) {
        item.set_placement_visibility(visibility::collapsed);
        return;
    }
    // Each clip is how far the item sticks out on that side, or 0. With a window from 10 to 110 on
    // 200 pixels the scale is 0.5; an item at 5, 20 wide, loses 5 on the left and is drawn at
    // pixel 0, 30 pixels wide.
    const double clip_left = std::max(0.0, left_ - item.left_);
    const double clip_top = std::max(0.0, top_ - item.top_);
    const double clip_right = std::max(0.0, item_right - width_end_);
    const double clip_bottom = std::max(0.0, item_bottom - height_end_);
    const double left = item.left_ + clip_left;
    const double top = item.top_ + clip_top;
    const double width = item.width_ - clip_left - clip_right;
    const double height = item.height_ - clip_top - clip_bottom;
    item.redraw((left - left_) / units_per_x_, (top - top_) / units_per_y_, width / units_per_x_,
                height / units_per_y_, left, top, width, height, units_per_x_, units_per_y_);
    item.set_placement_visibility(visibility::visible);
}

void placement_surface::placement_inform_resized()
{
    for (const auto& item : all_placement_items_) {
        item->surface_size_changed();
    }
}

void placement_surface::stop_interaction()
{
    // Cleared before the cancel, so a host called back during it already finds interaction off.
    interaction_allowed_ = false;
    cancel_all_item_interaction();
}

void placement_surface::destroy()
{
    if (destroyed_) {
        return;
    }
    placement_canvas_.set_input(nullptr);
    // Hosts may still hold items, and flushing detaches them so that none keeps a pointer to a
    // surface that is gone. The band survives this step and goes with clear_children.
    flush_all_items();
    placement_canvas_.clear_children();
    cue_placement_item_cache_.clear();
    sequence_placement_item_cache_.clear();
    moving_items_.clear();
    all_placement_items_.clear();
    hovered_item_.reset();
    iface_ = nullptr;
    destroyed_ = true;
}

}  // namespace Skorvan::PlacementSurface
