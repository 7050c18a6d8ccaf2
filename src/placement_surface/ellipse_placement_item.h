#pragma once

// A site-plan ellipse filling its box, with a border thickness in metres. Cut by the view edge it
// shows only its visible part, in place.

#include "placement_surface/bordered_placement_item.h"

#include <memory>

namespace Skorvan::PlacementSurface {

class ellipse_placement_item final : public bordered_placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_ellipse;

    explicit ellipse_placement_item(placement_surface& surface);

    using bordered_placement_item::activate;
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    const ellipse_shape& ellipse() const { return *ellipse_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void show_colours(argb fill, argb border) override;

    std::shared_ptr<ellipse_shape> ellipse_ = std::make_shared<ellipse_shape>();
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
};

}  // namespace Skorvan::PlacementSurface
