#pragma once

// The timeline's time marker (cursor and playback position): a blue bar 12 pixels wide in the
// marker layer, above everything but the band. It counts as 1 second wide, moves only along the
// time axis within the limits its host gives, and shows the tooltip its host passes. Created
// once per timeline and activated again whenever the host moves it.

#include "placement_surface/placement_item.h"

#include <string>

namespace Skorvan::PlacementSurface {

class marker_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_marker;
    static constexpr argb marker_brush = named_colours::blue;
    static constexpr double bar_pixels = 12.0;

    explicit marker_placement_item(placement_surface& surface);

    // At `left`, keeping the item's current top, `height` units high.
    void activate(double left, double height, std::string tooltip_text, bool interaction, double left_move_min,
                  double left_move_max);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double marker_positon() const { return left_get(); }

private:
    placement_item_type item_kind() const override { return kind_type; }

    std::shared_ptr<rectangle_shape> marker_rect_ = std::make_shared<rectangle_shape>();
};

}  // namespace Skorvan::PlacementSurface
