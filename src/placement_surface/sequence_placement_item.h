#pragma once

// The timeline bar of one ordinary sequence: from its start over its duration, in the next
// dynamic z layer, with a dark green outline. Red when any of its cues cannot launch in time.
// Follows the sequence (its hint and start refresh the tooltip; its start, firing pulse and
// materials re-run the time check) and selects and highlights together with its cues' bars. It
// cannot be dragged before time 0 or above row 0. Taken from the surface's sequence pool.

#include "model/sequence.h"
#include "placement_surface/timeline_placement_item.h"

#include <memory>
#include <string>
#include <string_view>

namespace Skorvan::PlacementSurface {

class sequence_placement_item final : public timeline_placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_sequence;

    explicit sequence_placement_item(placement_surface& surface);

    // Shows `seq` at `top` (NaN: the least crowded row) with z `z_order` (NaN: on top). Nothing
    // happens without a sequence.
    void activate(double top, double z_order, const std::shared_ptr<DataModels::sequence>& seq,
                  const pause_point_sequences* pause_points);
    void deactivate() override;

    std::string get_tooltip_text() const;
    void seq_time_check();
    // The items of its generated cues, in order.
    item_list find_associated() const override;

    const std::shared_ptr<DataModels::sequence>& assoc_seq() const { return assoc_seq_; }
    double get_positions_initial_time() const { return left_get(); }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void time_check() override { seq_time_check(); }
    void on_seq_property_changed(std::string_view name);

    std::shared_ptr<DataModels::sequence> assoc_seq_;
    subscription sequence_hook_;
};

}  // namespace Skorvan::PlacementSurface
