#pragma once

// A site-plan line between two end points in metres, with a thickness in metres and a dash
// pattern from the stroke_style table. Its box is the end points' bounding box grown by the
// thickness on every side; a drag moves the box, and the end points read back moved with it.

#include "model/colour.h"
#include "placement_surface/placement_item.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class line_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_line;

    explicit line_placement_item(placement_surface& surface);

    void activate(double x1, double y1, double x2, double y2, std::string tooltip_text, double z_order,
                  bool interaction, const DataModels::colour& line_colour, std::int32_t stroke_style_id,
                  double stroke_thickness);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    // The end points moved by the distance the item was dragged since it was activated.
    double get_x1() const { return left_get() - original_left_ + x1_; }
    double get_y1() const { return top_get() - original_top_ + y1_; }
    double get_x2() const { return left_get() - original_left_ + x2_; }
    double get_y2() const { return top_get() - original_top_ + y2_; }
    const DataModels::colour& get_line_colour() const { return line_colour_; }
    std::int32_t get_stroke_style_id() const { return stroke_style_id_; }
    double get_stroke_thickness() const { return stroke_thickness_; }
    const line_shape& line() const { return *line_; }

private:
    placement_item_type item_kind() const override { return kind_type; }

    double x1_ = 0.0;
    double y1_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;
    double original_left_ = 0.0;
    double original_top_ = 0.0;
    DataModels::colour line_colour_;
    std::int32_t stroke_style_id_ = 0;
    double stroke_thickness_ = 0.0;
    std::shared_ptr<line_shape> line_ = std::make_shared<line_shape>();
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
};

}  // namespace Skorvan::PlacementSurface
