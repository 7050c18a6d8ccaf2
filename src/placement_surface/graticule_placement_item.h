#pragma once

// The site grid: pale green lines 1 pixel wide at every zoom, one every width_tick metres across
// and every height_tick metres down. The grid is laid out again on every redraw by walking the
// visible part pixel by pixel; its lines are reused, and the cache only grows.

#include "placement_surface/placement_item.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {

class graticule_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_graticule;
    static constexpr argb graticule_brush = 0xFF98FB98U;  // PaleGreen
    static constexpr double line_opacity = 0.25;

    explicit graticule_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, double width_tick, double height_tick);
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double width_tick_get() const { return width_tick_; }
    double height_tick_get() const { return height_tick_; }
    const std::vector<std::shared_ptr<line_shape>>& line_cache() const { return line_cache_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    line_shape& next_line(std::size_t& cursor);

    double width_tick_ = 0.0;
    double height_tick_ = 0.0;
    std::shared_ptr<visual_canvas> graticule_canvas_ = std::make_shared<visual_canvas>();
    std::vector<std::shared_ptr<line_shape>> line_cache_;
};

}  // namespace Skorvan::PlacementSurface
