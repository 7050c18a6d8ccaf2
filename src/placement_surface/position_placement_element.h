#pragma once

// The marker of a firing position: a row with the position's name over a pin glyph, both in the
// marker colour. The name row is 0.5 star against the glyph row's 1 star while the name shows,
// and 0 when it is hidden (the name's text is then left as it was).

#include "model/colour.h"
#include "placement_surface/visual_canvas.h"
#include "placement_surface/visual_shapes.h"

#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class position_placement_element final : public visual_canvas {
public:
    static constexpr char32_t pin_glyph = U'\uE707';  // MapPin of the icon font
    static constexpr const char* glyph_font = "Segoe MDL2 Assets";
    static constexpr double glyph_row_stars = 1.0;
    static constexpr double shown_name_row_stars = 0.5;

    position_placement_element();

    void setup(const DataModels::colour& marker_colour, bool show_position_name, const std::string& name);
    // Lays the two rows out over the element's current size.
    void lay_out();

    // Height of the name row in stars: 0.5 while the name shows, else 0.
    double row0() const { return row0_stars_; }
    const glyph_shape& position_icon() const { return *position_icon_; }
    const text_block& position_name() const { return *position_name_; }

private:
    double row0_stars_ = shown_name_row_stars;
    std::shared_ptr<glyph_shape> position_icon_ = std::make_shared<glyph_shape>();
    std::shared_ptr<text_block> position_name_ = std::make_shared<text_block>();
};

}  // namespace Skorvan::PlacementSurface
