#pragma once

// The marker of a firing position on the site plan, in the position_marker layer. It follows its
// position: a rename reaches the marker's name and tooltip at once, until the marker is
// deactivated. Its pin point is the middle of its bottom edge.

#include "model/colour.h"
#include "model/position.h"
#include "placement_surface/placement_item.h"
#include "placement_surface/position_placement_element.h"

#include <memory>
#include <string>
#include <string_view>

namespace Skorvan::PlacementSurface {

class position_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_position;

    explicit position_placement_item(placement_surface& surface);

    // Nothing happens without a position: a marker must have one to follow.
    void activate(double left, double top, double width, double height, bool interaction,
                  const std::shared_ptr<DataModels::position>& pos, const DataModels::colour& marker_colour,
                  bool show_position_name);
    void deactivate() override;
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double position_pin_left_get() const { return left_get() + width_get() * 0.5; }
    double position_pin_top_get() const { return top_get() + height_get(); }
    std::string get_position_name() const { return pos_ ? pos_->position_name() : std::string(); }
    const std::shared_ptr<DataModels::position>& position_get() const { return pos_; }
    const DataModels::colour& get_marker_colour() const { return marker_colour_; }
    bool get_show_position_name() const { return show_position_name_; }
    const position_placement_element& ppe() const { return *ppe_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void on_position_changed(std::string_view name);

    std::shared_ptr<position_placement_element> ppe_ = std::make_shared<position_placement_element>();
    std::shared_ptr<DataModels::position> pos_;
    DataModels::colour marker_colour_;
    bool show_position_name_ = false;
    subscription position_hook_;
};

}  // namespace Skorvan::PlacementSurface
