#pragma once

// placement_surface: the retained two-dimensional item canvas of the timeline (seconds across,
// rows down), the site plan (metres) and the printed site plan. It owns its placement items,
// draws each as a small part of the visual tree on the host's surface_canvas, maps the host's
// units onto pixels through its view window, turns pointer input into hover, selection, rubber
// band and drag, and reports to its host through placememt_surface_interface. It never changes
// the host's model objects: a host reads the dragged items' positions when a drag ends.
//
// Units and pixels: pixel = (unit - window corner) / scale along each axis, the scale being
// units per pixel = window size / the canvas's declared size. A pointer at pixel p (clamped to
// the declared size) is at p * scale + window corner.
//
// A host's day:
//
//     surface_canvas canvas;                         // shown by a placement_surface_widget
//     placement_surface surface(canvas, host);
//     canvas.set_declared_size(1920, 600);
//     surface.set_visibility(0, 0, 300, 300);        // window; rescales and redraws
//
//     auto item = surface.get_placement_item<cue_placement_item>();
//     item->set_user_visibility(visibility::visible);
//     item->activate(NaN, placement_item_z_order::dynamic, cue, &pause_points);   // row chosen here
//     ...
//     item->deactivate();
//     surface.return_placement_item(item);           // pooled for the next cue
//     ...
//     surface.destroy();                             // the canvas is empty again
//
// Interaction follows the platform's bubbling: an event over an item canvas reaches the item's
// handler first and the canvas's handler unless the item's handler used it. Only the mouse
// hovers, selects, draws bands and drags; the wheel of any device zooms. The host forwards
// Escape by calling cancel_all_item_interaction.
//
// The surface canvas and the host must outlive the surface. Everything runs on the UI thread;
// the file is split by concern: placement_surface.cpp (window, redraw, end of life),
// placement_surface_interaction.cpp, placement_surface_z_order.cpp,
// placement_surface_placement.cpp and placement_surface_pools.cpp.

#include "placement_surface/placememt_surface_interface.h"
#include "placement_surface/placement_item.h"
#include "placement_surface/pointer_event.h"
#include "placement_surface/surface_canvas.h"
#include "placement_surface/visual_shapes.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

namespace Skorvan::PlacementSurface {

class cue_placement_item;
class sequence_placement_item;

// One of the item kinds: a placement_item class that names its placement_item_type.
template <class T>
concept placement_item_kind = std::derived_from<T, placement_item> && requires {
    { T::kind_type } -> std::convertible_to<placement_item_type>;
} && (T::kind_type != placement_item_type_unknown);

class placement_surface final : private pointer_input_interface {
public:
    using item_list = placement_item::item_list;
    using item_types = placememt_surface_interface::item_types;

    // Cue and sequence items are made this many at a time.
    static constexpr std::size_t pool_batch_size = 64;

    placement_surface(surface_canvas& placement_canvas, placememt_surface_interface& iface);
    placement_surface(const placement_surface&) = delete;
    placement_surface& operator=(const placement_surface&) = delete;
    // Destroys the surface first when the host has not.
    ~placement_surface() override;

    // --- View window, scale and redraw -------------------------------------------------------

    // Stores the window (kept even while the canvas has no size) and rescales.
    void set_visibility(double left, double top, double width, double height);
    // Recomputes the scale from the window and the canvas's declared size and redraws every
    // item; nothing at all while the canvas has no declared size. Items are told
    // (surface_size_changed) only when the scale really changed.
    void units_adjust_scaling();
    void placement_surface_size_changed() { units_adjust_scaling(); }
    bool have_canvas() const;
    void placement_redraw_all();
    // Draws the item's visible part, or collapses it when it does not overlap the window
    // strictly or the scale is unusable; inactive items are left alone.
    void placement_redraw_item(placement_item& item);
    void placement_inform_resized();

    double left_get() const { return left_; }
    double top_get() const { return top_; }
    double width_get() const { return width_; }
    double height_get() const { return height_; }
    double width_end_get() const { return width_end_; }
    double height_end_get() const { return height_end_; }
    double units_per_x_get() const { return units_per_x_; }
    double units_per_y_get() const { return units_per_y_; }

    // --- Interaction ----------------------------------------------------------------------------

    bool interaction_allowed() const { return interaction_allowed_; }
    void allow_interaction() { interaction_allowed_ = true; }
    // No selection, band or drag until allow_interaction; pointer positions are still reported.
    void stop_interaction();
    void unselect_item(placement_item& item) { item.unselect(); }
    void esc_key_pressed() { cancel_all_item_interaction(); }

    // A new list of the selected items, in item order.
    item_list get_selected_placement_items() const;
    // Puts a drag's items back (reporting movement_moving, then movement_ended with 0, 0),
    // hides the band and clears the selection.
    void cancel_all_item_interaction();
    // Takes one item out of a drag (back to where the drag began, the host not told) and
    // unselects it; deactivation calls it.
    void remove_item_interaction(placement_item& item);
    // Collapses the item and takes it out of any interaction, leaving its state alone.
    void placement_item_deactivated(placement_item& item);
    // True when any item was selected.
    bool unselect_all();
    void recursively_select(placement_item& item, double x, double y, double w, double h);
    void recursively_unselect(placement_item& item, double x, double y, double w, double h);
    void recursively_highlight(placement_item& item, double x, double y, double w, double h);
    void recursively_unhighlight(placement_item& item, double x, double y, double w, double h);

    // The recursive state operation running (each call from outside counts as one, its spread
    // to associates included), or 0 when none runs.
    std::uint64_t running_state_operation() const { return state_operation_depth_ > 0 ? state_operation_serial_ : 0; }

    // The items of the drag in progress (empty when none), and the band.
    const item_list& moving_items() const { return moving_items_; }
    const rectangle_shape& selection_rectangle() const { return *selection_rectangle_; }

    // --- Z order --------------------------------------------------------------------------------

    // Each reorders the movable items among the given ones and renumbers every movable item
    // with consecutive whole numbers around dynamic_mid; the next new item lands on top.
    void placement_item_z_up(const item_list& selected);
    void placement_item_z_down(const item_list& selected);
    void placement_item_z_to_top(const item_list& selected);
    void placement_item_z_to_bottom(const item_list& selected);
    double z_order_dynamic_top_next() const { return z_order_dynamic_top_next_; }

    // --- Placement ------------------------------------------------------------------------------

    // Gives the item its z value, places it when left or top is NaN, and draws it.
    void placement_item_activated(placement_item& item);
    // Every active, interactive item not of the given kinds whose rectangle overlaps x, y, w, h
    // strictly, in item order.
    item_list get_overlapping_placement_items(double x, double y, double w, double h, const item_types& kinds) const;

    // --- Items and pools ------------------------------------------------------------------------

    // An item of kind T, prepared and inactive; cue and sequence items come from their pools.
    // No item for a class that is not one of the kinds.
    template <class T>
    std::shared_ptr<T> get_placement_item();
    // Puts the item on the canvas and into the item list.
    void prepare_placement_item(const std::shared_ptr<placement_item>& item);
    // Gives an item back: a cue or sequence item goes to the front of its pool, any other kind
    // is flushed. An item still active is deactivated first, so nothing pooled follows a model
    // object. Items of another surface or class are left alone.
    void return_placement_item(const std::shared_ptr<placement_item>& item);
    // Removes the item from the surface for good; it is detached afterwards.
    void flush_placement_item(const std::shared_ptr<placement_item>& item);
    // Deactivates every active item and removes every item; the band stays.
    void flush_all_items();

    // Every prepared item, pooled ones included, in the order they were prepared.
    const item_list& all_placement_items() const { return all_placement_items_; }
    std::size_t cue_pool_size() const { return cue_placement_item_cache_.size(); }
    std::size_t sequence_pool_size() const { return sequence_placement_item_cache_.size(); }

    // --- End of life ----------------------------------------------------------------------------

    // Flushes every item, empties the canvas (the band too) and forgets the host; afterwards the
    // surface ignores input and draws nothing.
    void destroy();
    bool destroyed() const { return destroyed_; }

private:
    // pointer_input_interface: the canvas's pointer events, routed to the item under the
    // pointer first and then to the canvas's own handlers.
    void pointer_pressed(const pointer_event& event) override;
    void pointer_moved(const pointer_event& event) override;
    void pointer_released(const pointer_event& event) override;
    bool pointer_wheel_changed(const pointer_event& event) override;
    void pointer_exited(const pointer_event& event) override;

    // The handlers; the item ones return whether they used the event.
    bool placement_item_pointer_moved(placement_item& item, const pointer_event& event);
    void placement_item_pointer_exited(placement_item& item, const pointer_event& event);
    bool placement_item_pointer_released(placement_item& item, const pointer_event& event);
    void placement_canvas_pointer_moved(const pointer_event& event);
    void placement_canvas_pointer_released(const pointer_event& event);
    bool placement_canvas_pointer_wheel_changed(const pointer_event& event);

    std::shared_ptr<placement_item> item_under(point position) const;
    void hover(const std::shared_ptr<placement_item>& item, const pointer_event& event);
    point to_units(point pixels) const;
    bool band_visible() const { return selection_rectangle_->is_visible(); }
    bool drag_active() const { return !moving_items_.empty(); }
    void begin_drag(double x, double y);
    void drag_step(double x, double y);
    void draw_band(double x, double y);
    void end_band(bool shift_held);
    void put_back_moving_items();

    void apply_z_order(placement_item& item, double z_order);
    void renumber_downwards(const std::vector<placement_item*>& top_first, double z);
    void renumber_upwards(const std::vector<placement_item*>& bottom_first, double z);
    std::vector<placement_item*> movable_items_sorted(bool top_first) const;
    std::vector<placement_item*> movable_among(const item_list& selected) const;
    void place_automatically(placement_item& item);
    std::size_t count_overlapping(double x, double y, double w, double h, const item_types& kinds) const;

    std::shared_ptr<cue_placement_item> take_cue_item();
    std::shared_ptr<sequence_placement_item> take_sequence_item();
    template <class T>
    std::shared_ptr<T> take_pooled(std::deque<std::shared_ptr<T>>& pool);
    template <class T>
    std::shared_ptr<T> make_item();
    void detach(placement_item& item);

    placememt_surface_interface* host() const { return iface_; }

    // Marks one recursive state operation, however deep it spreads.
    class state_operation_scope {
    public:
        explicit state_operation_scope(placement_surface& surface);
        state_operation_scope(const state_operation_scope&) = delete;
        state_operation_scope& operator=(const state_operation_scope&) = delete;
        ~state_operation_scope() { --surface_.state_operation_depth_; }

    private:
        placement_surface& surface_;
    };

    surface_canvas& placement_canvas_;
    placememt_surface_interface* iface_;
    double left_ = 0.0;
    double top_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
    double width_end_ = 0.0;
    double height_end_ = 0.0;
    double units_per_x_ = 0.0;
    double units_per_y_ = 0.0;
    item_list all_placement_items_;
    item_list moving_items_;
    double moving_begun_left_ = 0.0;
    double moving_begin_top_ = 0.0;
    std::shared_ptr<rectangle_shape> selection_rectangle_ = std::make_shared<rectangle_shape>();
    double selection_left_ = 0.0;
    double selection_top_ = 0.0;
    bool interaction_allowed_ = true;
    std::deque<std::shared_ptr<cue_placement_item>> cue_placement_item_cache_;
    std::deque<std::shared_ptr<sequence_placement_item>> sequence_placement_item_cache_;
    double z_order_dynamic_top_next_ = placement_item_z_order::dynamic_mid;
    std::uint64_t state_operation_serial_ = 0;
    int state_operation_depth_ = 0;
    // The item the pointer was last over, so that leaving it is noticed.
    std::weak_ptr<placement_item> hovered_item_;
    bool destroyed_ = false;
};

template <class T>
std::shared_ptr<T> placement_surface::get_placement_item()
{
    if constexpr (std::is_same_v<T, cue_placement_item>) {
        return take_cue_item();
    } else if constexpr (std::is_same_v<T, sequence_placement_item>) {
        return take_sequence_item();
    } else if constexpr (placement_item_kind<T>) {
        auto item = make_item<T>();
        prepare_placement_item(item);
        return item;
    } else {
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> placement_surface::make_item()
{
    auto item = std::make_shared<T>(*this);
    if (destroyed_) {
        // A destroyed surface hands out items that belong nowhere, so a late host cannot draw.
        detach(*item);
    }
    return item;
}

}  // namespace Skorvan::PlacementSurface
