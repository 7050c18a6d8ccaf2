#pragma once

// The common part of the timeline's cue and sequence items: a 12-unit-high bar with rounded
// corners that turns red when a cue it shows cannot launch in time, follows the script's list of
// pause-point sequences (any change re-runs the time check), and spreads every state change to
// its associated items (a cue's sequence and sibling cues, a sequence's cues), so the surface
// selects and highlights them together. Each item changes state at most once per operation:
// associates are returned only when the item's own state changed, which ends the recursion.
//
// A cue whose sequence's bar is about to take the same change hands on only that bar, which then
// hands it on to every cue of the sequence; a cue reached from that bar hands on nothing more.
// The same items change as when every item hands on all its associates, but a group of n cues
// costs n steps instead of n * n.

#include "model/observable_collection.h"
#include "model/sequence.h"
#include "placement_surface/placement_item.h"
#include "placement_surface/timeline_item_rules.h"
#include "placement_surface/visual_shapes.h"

#include <memory>

namespace Skorvan::PlacementSurface {

class timeline_placement_item : public placement_item {
public:
    // Units: the height of a timeline row.
    static constexpr double bar_height = 12.0;
    static constexpr argb error_brush = named_colours::red;
    static constexpr argb okay_brush = named_colours::dark_green;

    // The associated items: a missing associate (no live timeline item) is skipped.
    virtual item_list find_associated() const = 0;

    item_list highlight(const item_list& all_items, double x, double y, double w, double h) override;
    item_list unhighlight(const item_list& all_items, double x, double y, double w, double h) override;
    item_list select(const item_list& all_items, double x, double y, double w, double h) override;
    item_list unselect(const item_list& all_items, double x, double y, double w, double h) override;
    using placement_item::unselect;

    // Stops following the pause points, then deactivates.
    void deactivate() override;

    const rectangle_shape& rectangle() const { return *rectangle_; }
    const pause_point_sequences* pause_point_sequences_list() const { return pause_point_sequences_list_; }

protected:
    timeline_placement_item(placement_surface& surface, const rectangle_look& look);

    // Follows `pause_points` (none allowed) until deactivation. The list must outlive that.
    void follow_pause_points(const pause_point_sequences* pause_points);
    void set_fill(argb fill) { rectangle_->set_fill(fill); }

    enum class state_operation { highlight, unhighlight, select, unselect };
    // Whether `operation` changes an item in `state`.
    static bool changes(placement_item_states state, state_operation operation);
    // The associates a change made by `operation` spreads to; all of them unless a kind knows
    // better.
    virtual item_list associates_to_spread(state_operation) const { return find_associated(); }

private:
    // Recolours the bar from the model.
    virtual void time_check() = 0;
    item_list associates_if_changed(placement_item_states before, state_operation operation) const;

    std::shared_ptr<rectangle_shape> rectangle_ = std::make_shared<rectangle_shape>();
    const pause_point_sequences* pause_point_sequences_list_ = nullptr;
    subscription pause_points_hook_;
};

// The live timeline item of a model object's weak coverage link, or none.
std::shared_ptr<placement_item> coverage_placement_item(
    const std::weak_ptr<DataModels::coverage_item_interface>& coverage_item);

}  // namespace Skorvan::PlacementSurface
