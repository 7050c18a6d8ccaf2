/*
 * Ties a timeline bar to a sequence. activate subscribes to the sequence and places the bar at its
 * start time, on_seq_property_changed renews the tooltip while the tie lasts, and deactivate ends
 * it. assoc_seq_ and sequence_hook_ belong together and are set and cleared as a pair.
 */
#include "placement_surface/pause_point_placement_item.h"

#include "placement_surface/timeline_item_rules.h"

namespace Skorvan::PlacementSurface {

namespace {

constexpr double counted_width = 1.0;  // units

}  // namespace

pause_point_placement_item::pause_point_placement_item(placement_surface& surface) : placement_item(surface)
{
    pause_point_rect_->set_look(
        {pause_point_brush, named_colours::transparent, {}, corner_radii::uniform(corner_radius)});
    setup_ui_element(pause_point_rect_);
}

void pause_point_placement_item::activate(double height, bool interaction,
                                          const std::shared_ptr<DataModels::sequence>& seq)
{
    if (!seq) {
        return;
    }
    // Activating again with the same sequence keeps the subscription. For another one the old hook
    // goes first, so the bar does not listen to two sequences.
    if (seq != assoc_seq_) {
        sequence_hook_.reset();
        assoc_seq_ = seq;
        // The callback holds a plain this, so the subscription must not outlive the item.
        sequence_hook_ = seq->PropertyChanged.subscribe(
            [this](const bindable&, std::string_view name) { on_seq_property_changed(name); });
    }
    set_left_move_limits(0.0, std::numeric_limits<double>::max());
    set_top_move_limits(top_get(), top_get());
    // get_tooltip_text reads assoc_seq_, which must therefore be set before this call.
    placement_item::activate(seq->positions_initial_time(), top_get(), counted_width, height, get_tooltip_text(),
                             placement_item_z_order::pause_point, interaction);
}

void pause_point_placement_item::deactivate()
{
    // The hook is dropped while assoc_seq_ still keeps the sequence alive.
    sequence_hook_.reset();
    assoc_seq_.reset();
    placement_item::deactivate();
}

void pause_point_placement_item::redraw(double px_left, double px_top, double, double px_height, double left,
                                        double top, double width, double height, double units_per_x,
                                        double units_per_y)
{
    placement_item::redraw(px_left, px_top, bar_pixels, px_height, left, top, width, height, units_per_x, units_per_y);
}

std::string pause_point_placement_item::get_tooltip_text() const
{
    return assoc_seq_ ? sequence_tooltip_text(*assoc_seq_) : std::string();
}

void pause_point_placement_item::on_seq_property_changed(std::string_view name)
{
    // A new start time changes the text here but does not move the bar; activate reads the time
    // again and places it.
    if (name == "sequence_hint" || name == "positions_initial_time") {
        update_tooltip_text(get_tooltip_text());
    }
}

}  // namespace Skorvan::PlacementSurface
