#pragma once

// visual_canvas: an element that holds other elements, each placed at its own (left, top). It
// paints an optional background over its box, then its shown children in z order (equal z values
// in child order, later above). Children may reach outside the box; only a clip, when set, cuts
// them off. An item canvas also carries the item's tooltip and its data context, the item it
// shows, through which hit tests find the item.
//
//     auto canvas = std::make_shared<visual_canvas>();
//     auto bar = std::make_shared<rectangle_shape>();
//     bar->set_size(40, 12);
//     canvas->add_child(bar);
//     canvas->set_clip(rect{0, 0, 20, 12});   // only the left half shows

#include "placement_surface/visual_element.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Skorvan::PlacementSurface {

class placement_item;

class visual_canvas : public visual_element {
public:
    visual_canvas() = default;
    ~visual_canvas() override;

    // Appends `child` (as the last, topmost of its z value). An element has one parent at a
    // time: adding one that another canvas holds takes it out of that canvas first.
    void add_child(std::shared_ptr<visual_element> child);
    // False when `child` is not a child of this canvas.
    bool remove_child(const visual_element& child);
    // Removes every child that `doomed` holds, keeping the others in their order.
    void remove_children(const std::unordered_set<const visual_element*>& doomed);
    void clear_children();
    const std::vector<std::shared_ptr<visual_element>>& children() const { return children_; }

    // In the canvas's own coordinates.
    const std::optional<rect>& clip() const { return clip_; }
    void set_clip(std::optional<rect> value);

    // Painted over the canvas's box below every child; transparent paints nothing.
    argb background() const { return background_; }
    void set_background(argb value);

    const std::string& tooltip() const { return tooltip_; }
    void set_tooltip(std::string value) { tooltip_ = std::move(value); }

    std::shared_ptr<placement_item> data_context() const { return data_context_.lock(); }
    void set_data_context(const std::shared_ptr<placement_item>& item) { data_context_ = item; }
    void clear_data_context() { data_context_.reset(); }

    // The shown children, bottom first. Kept until a child is added, removed, shown, hidden or
    // restacked, so painting and hit testing cost no sort while only positions change.
    const std::vector<const visual_element*>& paint_order() const;

    // The topmost shown child that is itself a canvas and whose box holds `p` (in this canvas's
    // coordinates), or none. Shapes are never hit, so the rubber band above every item never
    // hides the items below it.
    const visual_canvas* hit_test(point p) const;

    visual_canvas* as_canvas() override { return this; }
    const visual_canvas* as_canvas() const override { return this; }

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;
    const rect* own_clip() const override { return clip_ ? &*clip_ : nullptr; }

private:
    friend class visual_element;
    void child_stacking_changed() const { paint_order_valid_ = false; }
    void adopt(visual_element& child);
    void release(visual_element& child);

    std::vector<std::shared_ptr<visual_element>> children_;
    std::optional<rect> clip_;
    argb background_ = named_colours::transparent;
    std::string tooltip_;
    std::weak_ptr<placement_item> data_context_;
    mutable std::vector<const visual_element*> paint_order_;
    mutable bool paint_order_valid_ = true;
};

}  // namespace Skorvan::PlacementSurface
