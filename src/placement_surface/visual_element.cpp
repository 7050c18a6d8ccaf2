/*
 * Keeps the placement and look of one node in the visual tree and reports real changes to the
 * tree's root. Setters drop equal values first, so repeating a value costs no notice. Visibility
 * and z index also mark the parent's paint order stale, before the notice goes out, so whoever
 * reacts at once does not meet the old order. Painting runs the other way, from parent to child.
 */
#include "placement_surface/visual_element.h"

#include "placement_surface/placement_painter.h"
#include "placement_surface/visual_canvas.h"

#include <cmath>

namespace Skorvan::PlacementSurface {

namespace {

// NaN compares unequal to itself, but setting NaN twice changes nothing.
bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// Single-axis setters go through the pair; calling set_position for both axes gives one notice
// instead of two.
void visual_element::set_left(double value) { set_position(value, top_); }
void visual_element::set_top(double value) { set_position(left_, value); }

void visual_element::set_position(double left, double top)
{
    if (same_value(left_, left) && same_value(top_, top)) {
        return;
    }
    left_ = left;
    top_ = top;
    changed();
}

void visual_element::set_width(double value) { set_size(value, height_); }
void visual_element::set_height(double value) { set_size(width_, value); }

void visual_element::set_size(double width, double height)
{
    if (same_value(width_, width) && same_value(height_, height)) {
        return;
    }
    width_ = width;
    height_ = height;
    changed();
}

void visual_element::set_visibility(visibility value)
{
    if (visibility_ == value) {
        return;
    }
    visibility_ = value;
    // Hidden children are left out of the parent's paint order, so showing or hiding one makes
    // that order stale.
    stacking_changed();
    changed();
}

void visual_element::set_opacity(double value)
{
    if (same_value(opacity_, value)) {
        return;
    }
    opacity_ = value;
    changed();
}

void visual_element::set_z_index(double value)
{
    if (same_value(z_index_, value)) {
        return;
    }
    z_index_ = value;
    stacking_changed();
    changed();
}

void visual_element::paint_at(placement_painter& painter, point origin) const
{
    if (!is_visible()) {
        return;
    }
    const rect bounds{origin.x + left_, origin.y + top_, width_, height_};
    const rect* clip = own_clip();
    // A layer is opened only for a clip or an opacity other than 1; the same flag guards the pop,
    // keeping pushes and pops paired.
    const bool layered = clip != nullptr || opacity_ != 1.0;
    if (layered) {
        std::optional<rect> absolute_clip;
        if (clip != nullptr) {
            // The painter gets the clip in the coordinates of bounds: a clip at 0, 0 on an element
            // at 100, 50 moves to 100, 50.
            absolute_clip = clip->offset(bounds.left, bounds.top);
        }
        painter.push_layer(absolute_clip, opacity_);
    }
    paint_content(painter, bounds);
    if (layered) {
        painter.pop_layer();
    }
}

void visual_element::changed() const
{
    // An element without a parent is its own root and receives the notice itself.
    const visual_element* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    root->tree_changed();
}

void visual_element::stacking_changed() const
{
    // Without a parent there is no cached order to mark; add_child marks it when the element joins
    // a canvas.
    if (parent_ != nullptr) {
        parent_->child_stacking_changed();
    }
}

}  // namespace Skorvan::PlacementSurface
