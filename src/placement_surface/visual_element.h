#pragma once

// visual_element: one node of the placement surface's retained visual tree, the small stand-in
// for the platform's element trees. The tree is
//
//     surface_canvas                 the canvas a host hands to its placement_surface
//       rectangle_shape              the rubber band (z 1000000)
//       visual_canvas                one item canvas per prepared item (z = the item's z value)
//         <the kind's content>       z 0: a shape, or a visual_canvas holding shapes
//         rectangle_shape            z 1: the item's state overlay
//
// Every element sits at (left, top) inside its parent canvas, in pixels, with a width and a
// height (0 until set; a shape is drawn over exactly that box). Children paint in z order, bottom
// first; equal z values paint in child order, later above (and hit-test the same way). A collapsed
// element is neither painted nor hit. Elements are held by std::shared_ptr: a canvas owns its
// children, and items and hosts may hold the elements they change.
//
// Changing any property asks the surface canvas at the root for a repaint. Everything runs on the
// UI thread.

#include "placement_surface/visual_basics.h"

namespace Skorvan::PlacementSurface {

class placement_painter;
class visual_canvas;

class visual_element {
public:
    visual_element(const visual_element&) = delete;
    visual_element& operator=(const visual_element&) = delete;
    virtual ~visual_element() = default;

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    rect bounds() const { return {left_, top_, width_, height_}; }
    void set_left(double value);
    void set_top(double value);
    void set_position(double left, double top);
    void set_width(double value);
    void set_height(double value);
    void set_size(double width, double height);

    visibility get_visibility() const { return visibility_; }
    bool is_visible() const { return visibility_ == visibility::visible; }
    void set_visibility(visibility value);

    // 0 (invisible) to 1 (opaque); applies to the element and everything inside it.
    double opacity() const { return opacity_; }
    void set_opacity(double value);

    // Stacking inside the parent canvas; a larger value paints above a smaller one.
    double z_index() const { return z_index_; }
    void set_z_index(double value);

    // The canvas holding this element, or none.
    visual_canvas* parent() const { return parent_; }

    // Paints the element with its top-left corner at `origin` plus its own (left, top), when
    // it is visible.
    void paint_at(placement_painter& painter, point origin) const;

    // The element as a canvas, or none for a shape.
    virtual visual_canvas* as_canvas() { return nullptr; }
    virtual const visual_canvas* as_canvas() const { return nullptr; }

protected:
    visual_element() = default;

    // Paints the element's own content over `bounds` (absolute pixels).
    virtual void paint_content(placement_painter& painter, const rect& bounds) const = 0;
    // The clip of the element in its own coordinates, or none.
    virtual const rect* own_clip() const { return nullptr; }

    // Tells the root of the tree that something it paints changed.
    void changed() const;
    // Tells the parent that its paint order may have changed (z or visibility).
    void stacking_changed() const;

private:
    friend class visual_canvas;
    virtual void tree_changed() const {}

    visual_canvas* parent_ = nullptr;
    double left_ = 0.0;
    double top_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
    double opacity_ = 1.0;
    double z_index_ = 0.0;
    visibility visibility_ = visibility::visible;
};

}  // namespace Skorvan::PlacementSurface
