/*
 * Ties a marker element to a position object and runs it through the shared item machinery.
 * Activation stores the look, subscribes to the position's changes and sets up the element before
 * the base class activates; a change of position_name then repeats the setup with the stored look.
 * Deactivation drops the subscription first, then the position.
 */
#include "placement_surface/position_placement_item.h"

#include <limits>

namespace Skorvan::PlacementSurface {

position_placement_item::position_placement_item(placement_surface& surface) : placement_item(surface)
{
    set_left_move_limits(0.0, std::numeric_limits<double>::max());
    set_top_move_limits(0.0, std::numeric_limits<double>::max());
    setup_ui_element(ppe_);
}

void position_placement_item::activate(double left, double top, double width, double height, bool interaction,
                                       const std::shared_ptr<DataModels::position>& pos,
                                       const DataModels::colour& marker_colour, bool show_position_name)
{
    // Leaving here keeps an earlier activation in force, hook included, because nothing has been
    // changed yet.
    if (!pos) {
        return;
    }
    marker_colour_ = marker_colour;
    show_position_name_ = show_position_name;
    // An item may be activated again without a deactivate between, so the hook on the former
    // position goes before pos_ is replaced.
    position_hook_.reset();
    pos_ = pos;
    // The handler captures this and must not outlive the item; position_hook_ is declared last and
    // so is destroyed before ppe_ and pos_.
    position_hook_ = pos_->PropertyChanged.subscribe(
        [this](const bindable&, std::string_view name) { on_position_changed(name); });
    ppe_->setup(marker_colour_, show_position_name_, pos_->position_name());
    placement_item::activate(left, top, width, height, pos_->position_name(), placement_item_z_order::position_marker,
                             interaction);
}

void position_placement_item::deactivate()
{
    position_hook_.reset();
    pos_.reset();
    placement_item::deactivate();
}

void position_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                     double top, double width, double height, double units_per_x, double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    // Comes after the base call because lay_out divides the size the element has at that moment.
    ppe_->lay_out();
}

void position_placement_item::on_position_changed(std::string_view name)
{
    if (name == "position_name" && pos_) {
        update_tooltip_text(pos_->position_name());
        ppe_->setup(marker_colour_, show_position_name_, pos_->position_name());
    }
}

}  // namespace Skorvan::PlacementSurface
