#pragma once

// The timeline mark of a pause-point sequence: a dark orange bar 12 pixels wide at the pause
// time, in the pause_point layer. It counts as 1 second wide for visibility and overlap, moves
// only along the time axis, and follows its sequence's hint and time in its tooltip. Created new
// for each pause-point sequence and flushed when given back.

#include "model/sequence.h"
#include "placement_surface/placement_item.h"

#include <memory>
#include <string>
#include <string_view>

namespace Skorvan::PlacementSurface {

class pause_point_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_pause_point;
    static constexpr argb pause_point_brush = named_colours::dark_orange;
    // Pixels, whatever the scale.
    static constexpr double bar_pixels = 12.0;

    explicit pause_point_placement_item(placement_surface& surface);

    // At the sequence's start time, keeping the item's current top, `height` units high.
    // Nothing happens without a sequence.
    void activate(double height, bool interaction, const std::shared_ptr<DataModels::sequence>& seq);
    void deactivate() override;
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    std::string get_tooltip_text() const;
    const std::shared_ptr<DataModels::sequence>& assoc_seq() const { return assoc_seq_; }
    double marker_positon() const { return left_get(); }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void on_seq_property_changed(std::string_view name);

    std::shared_ptr<rectangle_shape> pause_point_rect_ = std::make_shared<rectangle_shape>();
    std::shared_ptr<DataModels::sequence> assoc_seq_;
    subscription sequence_hook_;
};

}  // namespace Skorvan::PlacementSurface
