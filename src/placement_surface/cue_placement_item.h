#pragma once

// The timeline bar of one generated cue: from its cue time over its material's duration, in the
// next dynamic z layer. Dark green, aqua for a switch material, red when the cue cannot launch in
// time. Follows the cue ("fire_time" and "is_switch" recolour, other changes refresh the
// tooltip), and selects and highlights together with its sequence's bar and sibling cues. Dragged
// left it stops where its sequence's bar stops, when the sequence start reaches 0. Taken from the
// surface's cue pool.

#include "model/cue.h"
#include "placement_surface/timeline_coverage_interface.h"
#include "placement_surface/timeline_placement_item.h"

#include <memory>
#include <string>
#include <string_view>

namespace Skorvan::PlacementSurface {

class sequence_placement_item;

class cue_placement_item final : public timeline_placement_item, public timeline_coverage_interface {
public:
    static constexpr placement_item_type kind_type = placement_item_type_cue;
    static constexpr argb okay_brush_switch = named_colours::aqua;

    explicit cue_placement_item(placement_surface& surface);

    // Shows `c` at `top` (NaN: the least crowded row) with z `z_order` (NaN: on top). Nothing
    // happens without a cue.
    void activate(double top, double z_order, const std::shared_ptr<DataModels::cue>& c,
                  const pause_point_sequences* pause_points);
    // Stops following the cue and the pause points, forgets them, then deactivates.
    void deactivate() override;

    std::string get_tooltip_text() const;
    void cue_time_check();
    // Its sequence's item, then the items of the sequence's other cues in generation order.
    item_list find_associated() const override;

    const std::shared_ptr<DataModels::cue>& assoc_cue() const { return assoc_cue_; }

    // timeline_coverage_interface, in seconds.
    double get_start_time() const override { return left_get(); }
    double get_duration() const override { return width_get(); }
    double get_end_time() const override { return get_width_end(); }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void time_check() override { cue_time_check(); }
    item_list associates_to_spread(state_operation operation) const override;
    std::shared_ptr<sequence_placement_item> sequence_item() const;
    void on_cue_property_changed(std::string_view name);

    std::shared_ptr<DataModels::cue> assoc_cue_;
    subscription cue_hook_;
};

}  // namespace Skorvan::PlacementSurface
