/*
 * Passes the look of a bordered shape on before the base class activates it. The two colours go to
 * the kind's show_colours as brushes, while the thickness is only kept, for the kind to read when
 * it draws, as the ellipse does.
 */
#include "placement_surface/bordered_placement_item.h"

#include "placement_surface/site_plan_layout.h"

namespace Skorvan::PlacementSurface {

void bordered_placement_item::activate(double left, double top, double width, double height, std::string tooltip_text,
                                       double z_order, bool interaction, double border_thickness,
                                       const DataModels::colour& border_colour,
                                       const DataModels::colour& background_colour)
{
    border_thickness_ = border_thickness;
    border_colour_ = border_colour;
    background_colour_ = background_colour;
    show_colours(brush_of(background_colour_), brush_of(border_colour_));
    placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction);
}

}  // namespace Skorvan::PlacementSurface
