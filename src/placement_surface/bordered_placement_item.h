#pragma once

// What the site-plan ellipse and rectangle share: a border thickness in metres and the colours of
// the border and of what it encloses. The kind shows the two colours on its own shape.

#include "model/colour.h"
#include "placement_surface/placement_item.h"

#include <string>

namespace Skorvan::PlacementSurface {

class bordered_placement_item : public placement_item {
public:
    double get_border_thickness() const { return border_thickness_; }
    const DataModels::colour& get_border_colour() const { return border_colour_; }
    const DataModels::colour& get_background_colour() const { return background_colour_; }

protected:
    using placement_item::placement_item;

    // Keeps the border's values, shows the colours and ends with the base activate.
    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, double border_thickness, const DataModels::colour& border_colour,
                  const DataModels::colour& background_colour);
    virtual void show_colours(argb fill, argb border) = 0;

private:
    double border_thickness_ = 0.0;
    DataModels::colour border_colour_;
    DataModels::colour background_colour_;
};

}  // namespace Skorvan::PlacementSurface
