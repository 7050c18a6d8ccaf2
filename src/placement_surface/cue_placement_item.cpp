/*
 * Ties a timeline bar to one generated cue. Activation binds the cue, subscribes to its changes,
 * works out the drag limit and the colour and then places the bar; deactivation drops the binding
 * before the base class finishes. Selecting and highlighting spread through associates_to_spread,
 * which hands the change to the sequence's bar where it can and otherwise lists the related bars
 * itself.
 */
#include "placement_surface/cue_placement_item.h"

#include "model/sequence.h"
#include "placement_surface/sequence_placement_item.h"

namespace Skorvan::PlacementSurface {

cue_placement_item::cue_placement_item(placement_surface& surface)
    : timeline_placement_item(surface, rectangle_look{okay_brush, named_colours::transparent, {},
                                                      corner_radii::uniform(corner_radius)})
{
    set_top_move_limits(0.0, top_move_max());
}

void cue_placement_item::activate(double top, double z_order, const std::shared_ptr<DataModels::cue>& c,
                                  const pause_point_sequences* pause_points)
{
    if (!c) {
        return;
    }
    // The old subscription ends before the cue is replaced, so changes of the former cue no longer
    // reach this bar.
    cue_hook_.reset();
    assoc_cue_ = c;
    cue_hook_ = c->PropertyChanged.subscribe([this](const bindable&, std::string_view name) { on_cue_property_changed(name); });
    follow_pause_points(pause_points);
    const auto owner = c->sequence();
    const double sequence_start = owner ? owner->positions_initial_time() : 0.0;
    // A cue at 12 s in a sequence that starts at 10 s may go left to 2 s, where the sequence start
    // reaches 0. Without a sequence the start counts as 0, so the limit is the cue's own time and
    // the bar cannot move left.
    set_left_move_limits(c->cue_time() - sequence_start, left_move_max());
    // Needs both the cue and the pause points, so it follows their binding.
    cue_time_check();
    const double duration = c->material() ? c->material()->duration() : 0.0;
    placement_item::activate(c->cue_time(), top, duration, bar_height, get_tooltip_text(), z_order, true);
}

void cue_placement_item::deactivate()
{
    cue_hook_.reset();
    assoc_cue_.reset();
    timeline_placement_item::deactivate();
}

std::string cue_placement_item::get_tooltip_text() const
{
    return assoc_cue_ ? cue_tooltip_text(*assoc_cue_) : std::string();
}

void cue_placement_item::cue_time_check()
{
    if (!assoc_cue_) {
        return;
    }
    // The error colour wins over the switch colour.
    if (cue_in_error(*assoc_cue_, pause_point_sequences_list())) {
        set_fill(error_brush);
    } else {
        set_fill(assoc_cue_->is_switch() ? okay_brush_switch : okay_brush);
    }
}

void cue_placement_item::on_cue_property_changed(std::string_view name)
{
    if (name == "fire_time" || name == "is_switch") {
        cue_time_check();
    } else {
        update_tooltip_text(get_tooltip_text());
    }
}

std::shared_ptr<sequence_placement_item> cue_placement_item::sequence_item() const
{
    const auto owner = assoc_cue_ ? assoc_cue_->sequence() : nullptr;
    if (!owner) {
        return nullptr;
    }
    // Only a bar that follows this very sequence reaches all of this cue's siblings.
    auto bar = std::dynamic_pointer_cast<sequence_placement_item>(coverage_placement_item(owner->coverage_item));
    return bar && bar->assoc_seq() == owner ? bar : nullptr;
}

auto cue_placement_item::associates_to_spread(state_operation operation) const -> item_list
{
    // The sequence's bar takes the change (or took it in this very operation) and hands it to
    // every cue of the sequence.
    if (auto seq_item = sequence_item()) {
        if (changes(seq_item->get_state(), operation)) {
            return {std::move(seq_item)};
        }
        // An empty list ends the spread at this cue. Otherwise, in a sequence of 50 cues, each
        // would list the bar and its 49 siblings again, 2500 items in all.
        if (seq_item->changed_in_running_operation()) {
            return {};
        }
    }
    // Reached when no bar follows the sequence, or when the bar neither needs the change nor took
    // it in this operation; the siblings may still need it.
    return find_associated();
}

auto cue_placement_item::find_associated() const -> item_list
{
    item_list associates;
    const auto owner = assoc_cue_ ? assoc_cue_->sequence() : nullptr;
    if (!owner) {
        return associates;
    }
    if (auto item = coverage_placement_item(owner->coverage_item)) {
        associates.push_back(std::move(item));
    }
    for (const auto& sibling : owner->generated_cues()) {
        // The cue itself is left out, and siblings that have no item on the timeline are passed
        // over below.
        if (!sibling || sibling == assoc_cue_) {
            continue;
        }
        if (auto item = coverage_placement_item(sibling->coverage_item)) {
            associates.push_back(std::move(item));
        }
    }
    return associates;
}

}  // namespace Skorvan::PlacementSurface
