/*
 * Builds the marker from a text child and a glyph child and splits the element's height between
 * them by star weights. The constructor sets the looks that stay the same, setup applies colour
 * and name and picks the name row's weight, and lay_out turns the weights into pixel boxes. Since
 * lay_out works from the current size, it has to run again after each resize.
 */
#include "placement_surface/position_placement_element.h"

#include "placement_surface/site_plan_layout.h"

namespace Skorvan::PlacementSurface {

position_placement_element::position_placement_element()
{
    glyph_look glyph;
    glyph.font_family = glyph_font;
    glyph.code_point = pin_glyph;
    position_icon_->set_look(glyph);
    auto text = position_name_->look();
    // The Qt painter centres text for alignment 0.
    text.text_alignment = 0;
    position_name_->set_look(text);
    add_child(position_name_);
    add_child(position_icon_);
}

void position_placement_element::setup(const DataModels::colour& marker_colour, bool show_position_name,
                                       const std::string& name)
{
    auto glyph = position_icon_->look();
    glyph.foreground = brush_of(marker_colour);
    position_icon_->set_look(glyph);
    if (show_position_name) {
        row0_stars_ = shown_name_row_stars;
        position_name_->set_text(name);
        auto text = position_name_->look();
        text.foreground = brush_of(marker_colour);
        position_name_->set_look(text);
    } else {
        row0_stars_ = 0.0;
    }
    lay_out();
}

void position_placement_element::lay_out()
{
    // Height 30 with the name shown gives 30 * 0.5 / 1.5 = 10 for the name and 20 for the glyph;
    // with weight 0 the glyph gets all 30. The glyph row's constant 1 keeps the divisor above
    // zero.
    const double name_height = height() * row0_stars_ / (row0_stars_ + glyph_row_stars);
    position_name_->set_position(0.0, 0.0);
    position_name_->set_size(width(), name_height);
    position_name_->set_visibility(name_height > 0.0 ? visibility::visible : visibility::collapsed);
    auto text = position_name_->look();
    text.font_size = name_height * 0.8;
    text.line_height = name_height;
    position_name_->set_look(text);
    position_icon_->set_position(0.0, name_height);
    position_icon_->set_size(width(), height() - name_height);
}

}  // namespace Skorvan::PlacementSurface
