/*
 * Holds child elements and paints or hit-tests them through one cached order. Each change to the
 * child list keeps three things in step: the child's parent link, the cache flag and the change
 * notice. The cache holds raw pointers, so it must be marked stale whenever a child leaves; the
 * next paint or hit test rebuilds it. Painting walks the order forwards, hit testing backwards.
 */
#include "placement_surface/visual_canvas.h"

#include "placement_surface/placement_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

// A strict weak order even for NaN, which sorts below every number.
bool z_below(double a, double b)
{
    // With plain < a NaN would tie with both 1 and 2 although 1 < 2, which breaks the ordering
    // std::stable_sort requires.
    if (std::isnan(a)) {
        return !std::isnan(b);
    }
    return a < b;
}

}  // namespace

visual_canvas::~visual_canvas()
{
    // Children are shared and may outlive the canvas, so their raw parent pointers must be
    // cleared.
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
}

void visual_canvas::add_child(std::shared_ptr<visual_element> child)
{
    if (!child) {
        return;
    }
    // Also covers a child this canvas already holds, which moves to the end of the list. The
    // parameter keeps the child alive while it is taken out.
    if (child->parent_ != nullptr) {
        child->parent_->remove_child(*child);
    }
    adopt(*child);
    children_.push_back(std::move(child));
    paint_order_valid_ = false;
    changed();
}

bool visual_canvas::remove_child(const visual_element& child)
{
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const std::shared_ptr<visual_element>& held) { return held.get() == &child; });
    if (found == children_.end()) {
        return false;
    }
    // Must precede the erase, which may destroy the child.
    release(**found);
    children_.erase(found);
    paint_order_valid_ = false;
    changed();
    return true;
}

void visual_canvas::remove_children(const std::unordered_set<const visual_element*>& doomed)
{
    // Entries are matched by address only, so pointers to elements held elsewhere have no effect.
    // The whole batch gives one change notice, and none when nothing matched.
    const auto removed = std::erase_if(children_, [&](const std::shared_ptr<visual_element>& held) {
        if (!doomed.contains(held.get())) {
            return false;
        }
        release(*held);
        return true;
    });
    if (removed > 0) {
        paint_order_valid_ = false;
        changed();
    }
}

void visual_canvas::clear_children()
{
    for (const auto& child : children_) {
        release(*child);
    }
    children_.clear();
    paint_order_valid_ = false;
    changed();
}

void visual_canvas::set_clip(std::optional<rect> value)
{
    if (clip_ == value) {
        return;
    }
    clip_ = value;
    changed();
}

void visual_canvas::set_background(argb value)
{
    if (background_ == value) {
        return;
    }
    background_ = value;
    changed();
}

const std::vector<const visual_element*>& visual_canvas::paint_order() const
{
    if (paint_order_valid_) {
        return paint_order_;
    }
    paint_order_.clear();
    for (const auto& child : children_) {
        if (child->is_visible()) {
            paint_order_.push_back(child.get());
        }
    }
    // Children a, b, c with z values 2, 1, 2 come out as b, a, c; stability keeps a below c.
    std::stable_sort(paint_order_.begin(), paint_order_.end(),
                     [](const visual_element* a, const visual_element* b) { return z_below(a->z_index(), b->z_index()); });
    paint_order_valid_ = true;
    return paint_order_;
}

const visual_canvas* visual_canvas::hit_test(point p) const
{
    const auto& order = paint_order();
    // Only direct children are tried: a canvas nested inside the hit one is not searched.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const visual_canvas* canvas = (*it)->as_canvas();
        if (canvas != nullptr && canvas->bounds().contains(p)) {
            return canvas;
        }
    }
    return nullptr;
}

void visual_canvas::paint_content(placement_painter& painter, const rect& bounds) const
{
    if (alpha_of(background_) != 0) {
        painter.paint_rectangle(bounds, rectangle_look{background_, named_colours::transparent, {}, {}});
    }
    // Child positions count from this box's corner: with the box at 100, 50, a child at 10, 5
    // paints at 110, 55.
    const point origin{bounds.left, bounds.top};
    for (const visual_element* child : paint_order()) {
        child->paint_at(painter, origin);
    }
}

void visual_canvas::adopt(visual_element& child) { child.parent_ = this; }

void visual_canvas::release(visual_element& child) { child.parent_ = nullptr; }

}  // namespace Skorvan::PlacementSurface
