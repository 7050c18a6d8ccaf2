/*
 * Keeps a timeline bar in step with one sequence. activate stores the sequence, subscribes to its
 * property changes and places the bar; the handler then refreshes the tooltip, the time check or
 * both, depending on the property's name. The subscription's callback captures this item, so the
 * hook is dropped whenever the sequence is replaced or released.
 */
#include "placement_surface/sequence_placement_item.h"

#include <algorithm>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double outline_thickness = 1.0;

}  // namespace

sequence_placement_item::sequence_placement_item(placement_surface& surface)
    : timeline_placement_item(surface, rectangle_look{okay_brush, okay_brush, thickness::uniform(outline_thickness),
                                                      corner_radii::uniform(corner_radius)})
{
    // The lower limits become 0 on both axes, while the current upper limits are passed back
    // unchanged.
    set_left_move_limits(0.0, left_move_max());
    set_top_move_limits(0.0, top_move_max());
}

void sequence_placement_item::activate(double top, double z_order, const std::shared_ptr<DataModels::sequence>& seq,
                                       const pause_point_sequences* pause_points)
{
    // Returning here leaves an earlier sequence and its subscription in place.
    if (!seq) {
        return;
    }
    follow_pause_points(pause_points);
    // Ends the old subscription before the sequence changes, so an item activated twice does not
    // react to its former sequence.
    sequence_hook_.reset();
    assoc_seq_ = seq;
    sequence_hook_ =
        seq->PropertyChanged.subscribe([this](const bindable&, std::string_view name) { on_seq_property_changed(name); });
    // Runs after the pause points and the sequence are set, since it reads both, and before
    // activation, so the fill already fits the new sequence.
    seq_time_check();
    placement_item::activate(seq->positions_initial_time(), top, seq->duration(), bar_height, get_tooltip_text(),
                             z_order, true);
}

void sequence_placement_item::deactivate()
{
    sequence_hook_.reset();
    assoc_seq_.reset();
    timeline_placement_item::deactivate();
}

std::string sequence_placement_item::get_tooltip_text() const
{
    return assoc_seq_ ? sequence_tooltip_text(*assoc_seq_) : std::string();
}

void sequence_placement_item::seq_time_check()
{
    if (!assoc_seq_) {
        return;
    }
    const auto& cues = assoc_seq_->generated_cues();
    // One failing cue is enough for the error fill. Null cues are skipped, and a sequence without
    // cues gets the normal fill.
    const bool in_error = std::any_of(cues.begin(), cues.end(), [&](const std::shared_ptr<DataModels::cue>& c) {
        return c && cue_in_error(*c, pause_point_sequences_list());
    });
    set_fill(in_error ? error_brush : okay_brush);
}

void sequence_placement_item::on_seq_property_changed(std::string_view name)
{
    if (name == "sequence_hint") {
        update_tooltip_text(get_tooltip_text());
    } else if (name == "positions_initial_time") {
        seq_time_check();
        update_tooltip_text(get_tooltip_text());
    } else if (name == "firing_pulse" || name == "sequence_material_items") {
        seq_time_check();
    }
}

auto sequence_placement_item::find_associated() const -> item_list
{
    item_list associates;
    if (!assoc_seq_) {
        return associates;
    }
    // Null cues and cues without an item are left out, so the result can be shorter than the cue
    // list.
    for (const auto& c : assoc_seq_->generated_cues()) {
        if (c) {
            if (auto item = coverage_placement_item(c->coverage_item)) {
                associates.push_back(std::move(item));
            }
        }
    }
    return associates;
}

}  // namespace Skorvan::PlacementSurface
