#pragma once

// placement_item: the base of everything drawn on a placement surface. It holds the item's
// rectangle in the host's units (seconds and rows on the timeline, metres on the site plan), its
// drag limits, its z value, its tooltip, its interaction state and its two visibilities, and it
// owns the item's small part of the visual tree:
//
//     item_canvas (visual_canvas)   placed and sized in pixels by redraw; tooltip; z = z value
//       ui_element                  the kind's content, z 0, at (0, 0)
//       state_element               rectangle_shape, z 1, corner radius 5: the state overlay
//
// Life of an item: the surface makes it (get_placement_item) inactive and collapsed; the host sets
// its user visibility and activates it through the kind's own activate, which stores the kind's
// values and ends with the base activate (state normal; the surface gives it a z value, places it
// when left or top is NaN, and draws it); hover and clicks move it between normal, highlighted
// and selected; deactivate makes it inactive again; return_placement_item pools or flushes it.
// Once flushed (or once its surface is destroyed) an item is detached: activating or deactivating
// it changes only the item itself.
//
// Writing a kind (the site-plan kinds follow the timeline ones):
//
//     class ellipse_placement_item final : public placement_item {
//     public:
//         static constexpr placement_item_type kind_type = placement_item_type_ellipse;
//
//         explicit ellipse_placement_item(placement_surface& surface) : placement_item(surface)
//         {
//             canvas_->add_child(ellipse_);
//             setup_ui_element(canvas_);          // once, in the constructor
//         }
//         void activate(double left, double top, double width, double height, std::string tooltip_text,
//                       double z_order, bool interaction, double border_thickness, ...)
//         {
//             border_thickness_ = border_thickness;   // own values and looks first ...
//             placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction);
//         }
//         void redraw(double px_left, double px_top, double px_width, double px_height, double left,
//                     double top, double width, double height, double units_per_x, double units_per_y) override
//         {
//             placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height,
//                                    units_per_x, units_per_y);   // places the item canvas
//             // ... then lays out its own shapes in pixels relative to the item canvas
//         }
//
//     private:
//         placement_item_type item_kind() const override { return kind_type; }
//         std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
//         std::shared_ptr<ellipse_shape> ellipse_ = std::make_shared<ellipse_shape>();
//     };
//
// Items are held by std::shared_ptr: the surface owns every item it prepared, hosts hold the
// items they show. The model's `coverage_item` links are weak; an item answers them as a
// `coverage_item_interface` (its top). Everything runs on the UI thread.

#include "model/coverage_item_interface.h"
#include "model/placement_item_type.h"
#include "placement_surface/placement_item_states.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/visual_basics.h"
#include "placement_surface/visual_canvas.h"
#include "placement_surface/visual_shapes.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {

class placement_surface;
struct placement_item_utils;

class placement_item : public DataModels::coverage_item_interface,
                       public std::enable_shared_from_this<placement_item> {
public:
    using item_list = std::vector<std::shared_ptr<placement_item>>;

    // Pixels: the radius of the state overlay's corners and of the timeline kinds' bars.
    static constexpr double corner_radius = 5.0;

    explicit placement_item(placement_surface& surface);
    placement_item(const placement_item&) = delete;
    placement_item& operator=(const placement_item&) = delete;
    ~placement_item() override = default;

    // Virtual operations, in the order of the item contract. In the state operations,
    // `all_items` is the surface's item list and (x, y, w, h) the area in units where the action
    // happened; the returned list holds associated items that the surface treats the same way
    // (empty when there are none).

    // Collapses the item, takes it out of any drag and selection, and makes it inactive.
    virtual void deactivate();
    // normal -> highlighted.
    virtual item_list highlight(const item_list& all_items, double x, double y, double w, double h);
    // highlighted -> normal.
    virtual item_list unhighlight(const item_list& all_items, double x, double y, double w, double h);
    // normal or highlighted -> selected.
    virtual item_list select(const item_list& all_items, double x, double y, double w, double h);
    // selected -> normal.
    virtual item_list unselect(const item_list& all_items, double x, double y, double w, double h);
    // selected -> normal; true when the item was selected.
    virtual bool unselect();
    // Draws the visible part of the item: (px_*) in pixels relative to the surface canvas, the
    // same part in units, and the two scales in units per pixel. The base places the item canvas
    // at (px_left, px_top) and sizes the item canvas, the state overlay and the ui element to
    // px_width by px_height.
    virtual void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top,
                        double width, double height, double units_per_x, double units_per_y);
    // Called when the surface's scale changes; no kind does anything with it.
    virtual void surface_size_changed() {}

    // Stores the values, shows the tooltip, makes the item normal and lets the surface give it
    // its z value (a NaN z asks for the next dynamic one), place it (when left or top is NaN) and
    // draw it. Each kind has its own activate, which ends by calling this one.
    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction);
    void update_tooltip_text(std::string text);

    // The item canvas shows only while both visibilities are visible.
    void visibility_change();
    // Stores the host's wish and applies it.
    void set_user_visibility(visibility value);
    // Stores the surface's verdict (drawn in the view window or not) and applies it.
    void set_placement_visibility(visibility value);

    // Moves the item without redrawing it.
    void set_position(double left, double top);
    // Where a drag by dx (dy) units from the drag's start puts the item, within its limits.
    double x_move_allowed(double dx) const;
    double y_move_allowed(double dy) const;
    // Active, interactive and inside the movable z range (dynamic_bottom..dynamic_top).
    bool z_order_movable() const;

    double left_get() const { return left_; }
    double top_get() const { return top_; }
    double width_get() const { return width_; }
    double height_get() const { return height_; }
    double get_width_end() const { return left_ + width_; }
    double get_height_end() const { return top_ + height_; }
    double z_order_get() const { return z_order_; }
    const std::string& tooltip_text_get() const { return tooltip_text_; }
    placement_item_states get_state() const { return state_; }
    bool interaction_allowed() const { return interaction_; }
    visibility user_visibility() const { return user_visibility_; }
    visibility placement_visibility() const { return placement_visibility_; }
    double left_move_min() const { return left_move_min_; }
    double left_move_max() const { return left_move_max_; }
    double top_move_min() const { return top_move_min_; }
    double top_move_max() const { return top_move_max_; }
    double pre_move_left() const { return pre_move_left_; }
    double pre_move_top() const { return pre_move_top_; }

    // coverage_item_interface: what the script file saves of a timeline item.
    double top() const override { return top_; }

    // Whether the item's state changed during the surface's running recursive state operation.
    bool changed_in_running_operation() const;

    // The surface the item belongs to; none once it was flushed or its surface destroyed.
    placement_surface* owning_surface() const { return owning_surface_; }

    const std::shared_ptr<visual_canvas>& item_canvas() const { return item_canvas_; }
    const rectangle_shape& state_element() const { return *state_element_; }
    const std::shared_ptr<visual_element>& ui_element() const { return ui_element_; }

protected:
    // Makes `element` the kind's content: z 0 at (0, 0) inside the item canvas. Once, in the
    // kind's constructor.
    void setup_ui_element(std::shared_ptr<visual_element> element);

    void set_left_move_limits(double min, double max);
    void set_top_move_limits(double min, double max);

    // Shows the current state; the base sets the state overlay's brushes. The waveform shows its
    // state in its lines instead.
    virtual void show_state();

private:
    friend class placement_surface;
    friend struct placement_item_utils;

    // The kind's placement_item_type; unknown for a class that is none of the kinds.
    virtual placement_item_type item_kind() const { return placement_item_type_unknown; }

    void set_state(placement_item_states state);

    struct state_brushes {
        argb fill;
        argb stroke;
        double stroke_thickness;
    };
    static constexpr state_brushes highlighted_brushes{with_opacity(named_colours::white, 0.33),
                                                       named_colours::transparent, 0.0};
    static constexpr state_brushes selected_brushes{with_opacity(named_colours::white, 0.55), named_colours::white, 1.0};
    static constexpr state_brushes normal_brushes{named_colours::transparent, named_colours::transparent, 0.0};

    static constexpr double largest = std::numeric_limits<double>::max();

    double left_ = 0.0;
    double pre_move_left_ = 0.0;
    double left_move_min_ = -largest;
    double left_move_max_ = largest;
    double top_ = 0.0;
    double pre_move_top_ = 0.0;
    double top_move_min_ = -largest;
    double top_move_max_ = largest;
    double width_ = 0.0;
    double height_ = 0.0;
    double z_order_ = placement_item_z_order::dynamic;
    std::string tooltip_text_;
    placement_item_states state_ = placement_item_state_inactive;
    visibility placement_visibility_ = visibility::collapsed;
    visibility user_visibility_ = visibility::collapsed;
    bool interaction_ = true;
    placement_surface* owning_surface_ = nullptr;
    bool pooled_ = false;  // in one of the surface's pools; the surface's to change
    std::uint64_t changed_in_operation_ = 0;  // the surface's state operation of the last change
    std::shared_ptr<visual_canvas> item_canvas_ = std::make_shared<visual_canvas>();
    std::shared_ptr<rectangle_shape> state_element_ = std::make_shared<rectangle_shape>();
    std::shared_ptr<visual_element> ui_element_;
};

// The kind of an item, by its exact class: placement_item_type_unknown for any class that is
// none of the thirteen kinds.
struct placement_item_utils {
    static placement_item_type get_type(const placement_item& item) { return item.item_kind(); }
};

}  // namespace Skorvan::PlacementSurface
