#pragma once

// A site-plan rectangle: a border with a thickness and four corner radii, all in metres. The
// border is the item's content itself, so a rectangle cut by the view edge shows as a smaller,
// complete rectangle with its border along that edge.

#include "placement_surface/bordered_placement_item.h"

#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class rectangle_placement_item final : public bordered_placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_rectangle;

    explicit rectangle_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, double border_thickness, double top_left_radius, double bottom_left_radius,
                  double top_right_radius, double bottom_right_radius, const DataModels::colour& border_colour,
                  const DataModels::colour& background_colour);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double get_top_left_radius() const { return top_left_radius_; }
    double get_bottom_left_radius() const { return bottom_left_radius_; }
    double get_top_right_radius() const { return top_right_radius_; }
    double get_bottom_right_radius() const { return bottom_right_radius_; }
    const rectangle_shape& rectangle() const { return *rectangle_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void show_colours(argb fill, argb border) override;

    double top_left_radius_ = 0.0;
    double bottom_left_radius_ = 0.0;
    double top_right_radius_ = 0.0;
    double bottom_right_radius_ = 0.0;
    std::shared_ptr<rectangle_shape> rectangle_ = std::make_shared<rectangle_shape>();
};

}  // namespace Skorvan::PlacementSurface
