#pragma once

// A site-plan ellipse filling its box, with a border thickness in metres. Cut by the view edge it
// shows only its visible part, in place.

#include "model/colour.h"
#include "placement_surface/placement_item.h"

#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class ellipse_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_ellipse;

    explicit ellipse_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, double border_thickness, const DataModels::colour& border_colour,
                  const DataModels::colour& background_colour);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double get_border_thickness() const { return border_thickness_; }
    const DataModels::colour& get_border_colour() const { return border_colour_; }
    const DataModels::colour& get_background_colour() const { return background_colour_; }
    const ellipse_shape& ellipse() const { return *ellipse_; }

private:
    placement_item_type item_kind() const override { return kind_type; }

    double border_thickness_ = 0.0;
    DataModels::colour border_colour_;
    DataModels::colour background_colour_;
    std::shared_ptr<ellipse_shape> ellipse_ = std::make_shared<ellipse_shape>();
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
};

}  // namespace Skorvan::PlacementSurface
