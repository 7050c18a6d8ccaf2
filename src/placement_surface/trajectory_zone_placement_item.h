#pragma once

// A translucent red safety zone around a firing position, outlined 1 pixel wide at every zoom in
// the colour of its kind: white for the muzzle break, orange for blind, yellow for near blind
// (and any other value).

#include "model/trajectory_zone_types.h"
#include "placement_surface/placement_item.h"

#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class trajectory_zone_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_trajectory_zone;
    static constexpr argb zone_fill = 0x20FF0000U;

    explicit trajectory_zone_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, double z_order, bool interaction,
                  trajectory_zone_types zone, std::string cause);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    trajectory_zone_types get_zone() const { return zone_; }
    const std::string& get_cause() const { return cause_; }
    const ellipse_shape& ellipse() const { return *ellipse_; }

private:
    placement_item_type item_kind() const override { return kind_type; }

    std::shared_ptr<ellipse_shape> ellipse_ = std::make_shared<ellipse_shape>();
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
    std::string cause_;
    trajectory_zone_types zone_ = trajectory_zone_type_blind;
};

}  // namespace Skorvan::PlacementSurface
