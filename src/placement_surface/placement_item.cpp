/*
 * Keeps an item's rectangle, interaction state and overlay in step while leaving timing and
 * placement to the owning surface. Geometry calls only store numbers; pixels change when the
 * surface calls redraw with the clipped part. State changes other than deactivation pass through
 * set_state, which stamps them with the surface's running operation and repaints the overlay. A
 * detached item has a null owning_surface_, so each use of it is guarded and the item then changes
 * only itself.
 */
#include "placement_surface/placement_item.h"

#include "placement_surface/placement_surface.h"

#include <algorithm>
#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double state_element_z = 1.0;
constexpr double ui_element_z = 0.0;

}  // namespace

placement_item::placement_item(placement_surface& surface) : owning_surface_(&surface)
{
    state_element_->set_corner_radii(corner_radii::uniform(corner_radius));
    state_element_->set_z_index(state_element_z);
    state_element_->set_position(0.0, 0.0);
    state_element_->set_look({normal_brushes.fill, normal_brushes.stroke,
                              thickness::uniform(normal_brushes.stroke_thickness), corner_radii::uniform(corner_radius)});
    item_canvas_->add_child(state_element_);
    // Both visibilities start collapsed, so a new item stays hidden until the host and the surface
    // have each made it visible.
    visibility_change();
}

void placement_item::setup_ui_element(std::shared_ptr<visual_element> element)
{
    ui_element_ = std::move(element);
    // The overlay was added first, so it is the z values, not the order of adding, that keep the
    // content beneath it.
    ui_element_->set_z_index(ui_element_z);
    ui_element_->set_position(0.0, 0.0);
    item_canvas_->add_child(ui_element_);
}

void placement_item::activate(double left, double top, double width, double height, std::string tooltip_text,
                              double z_order, bool interaction)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    z_order_ = z_order;
    interaction_ = interaction;
    update_tooltip_text(std::move(tooltip_text));
    // Must come before the surface is told: placement_redraw_item skips inactive items, so an item
    // still inactive would not be drawn.
    set_state(placement_item_state_normal);
    if (owning_surface_ != nullptr) {
        owning_surface_->placement_item_activated(*this);
    }
}

void placement_item::deactivate()
{
    set_placement_visibility(visibility::collapsed);
    if (owning_surface_ != nullptr) {
        owning_surface_->remove_item_interaction(*this);
    } else {
        unselect();
    }
    // Comes last because unselect acts only on a selected item; made inactive earlier, the item
    // would keep its selected brushes. Written directly, so neither the operation stamp nor the
    // overlay changes here.
    state_ = placement_item_state_inactive;
}

void placement_item::update_tooltip_text(std::string text)
{
    tooltip_text_ = std::move(text);
    item_canvas_->set_tooltip(tooltip_text_);
}

void placement_item::visibility_change()
{
    const bool shown = user_visibility_ == visibility::visible && placement_visibility_ == visibility::visible;
    item_canvas_->set_visibility(shown ? visibility::visible : visibility::collapsed);
}

void placement_item::set_user_visibility(visibility value)
{
    user_visibility_ = value;
    visibility_change();
}

void placement_item::set_placement_visibility(visibility value)
{
    placement_visibility_ = value;
    visibility_change();
}

void placement_item::set_position(double left, double top)
{
    left_ = left;
    top_ = top;
}

double placement_item::x_move_allowed(double dx) const
{
    // Counts from where the drag began, not from the current left, so repeated steps do not add
    // up. With a start of 10 and limits 0 to 12, dx 5 gives 12 and dx -15 gives 0.
    return std::min(std::max(pre_move_left_ + dx, left_move_min_), left_move_max_);
}

double placement_item::y_move_allowed(double dy) const
{
    return std::min(std::max(pre_move_top_ + dy, top_move_min_), top_move_max_);
}

bool placement_item::z_order_movable() const
{
    // Both bounds are inclusive. A NaN z fails both comparisons, so an item still waiting for its
    // z value is not movable.
    return interaction_ && state_ != placement_item_state_inactive &&
           z_order_ >= placement_item_z_order::dynamic_bottom && z_order_ <= placement_item_z_order::dynamic_top;
}

void placement_item::set_left_move_limits(double min, double max)
{
    left_move_min_ = min;
    left_move_max_ = max;
}

void placement_item::set_top_move_limits(double min, double max)
{
    top_move_min_ = min;
    top_move_max_ = max;
}

auto placement_item::highlight(const item_list&, double, double, double, double) -> item_list
{
    // A selected item is left alone, so hovering over it does not cost it its selection.
    if (state_ == placement_item_state_normal) {
        set_state(placement_item_state_highlighted);
    }
    return {};
}

auto placement_item::unhighlight(const item_list&, double, double, double, double) -> item_list
{
    if (state_ == placement_item_state_highlighted) {
        set_state(placement_item_state_normal);
    }
    return {};
}

auto placement_item::select(const item_list&, double, double, double, double) -> item_list
{
    if (state_ == placement_item_state_normal || state_ == placement_item_state_highlighted) {
        set_state(placement_item_state_selected);
    }
    return {};
}

auto placement_item::unselect(const item_list&, double, double, double, double) -> item_list
{
    // Goes through the virtual overload, so a kind that overrides the plain unselect is respected
    // here too.
    unselect();
    return {};
}

bool placement_item::unselect()
{
    if (state_ != placement_item_state_selected) {
        return false;
    }
    set_state(placement_item_state_normal);
    return true;
}

void placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double, double, double,
                            double, double, double)
{
    item_canvas_->set_position(px_left, px_top);
    item_canvas_->set_size(px_width, px_height);
    state_element_->set_size(px_width, px_height);
    // Stays null for a kind that never called setup_ui_element.
    if (ui_element_) {
        ui_element_->set_size(px_width, px_height);
    }
}

void placement_item::set_state(placement_item_states state)
{
    state_ = state;
    // Zero marks a change made outside any recursive operation, or on a detached item.
    changed_in_operation_ = owning_surface_ != nullptr ? owning_surface_->running_state_operation() : 0;
    show_state();
}

bool placement_item::changed_in_running_operation() const
{
    // Without the zero test, a change made outside an operation would match an idle surface, whose
    // running operation is also 0.
    return owning_surface_ != nullptr && changed_in_operation_ != 0 &&
           changed_in_operation_ == owning_surface_->running_state_operation();
}

void placement_item::show_state()
{
    // Inactive falls through to the normal brushes.
    const state_brushes& brushes = state_ == placement_item_state_selected      ? selected_brushes
                                   : state_ == placement_item_state_highlighted ? highlighted_brushes
                                                                                : normal_brushes;
    state_element_->set_fill(brushes.fill);
    state_element_->set_border(brushes.stroke, thickness::uniform(brushes.stroke_thickness));
}

}  // namespace Skorvan::PlacementSurface
