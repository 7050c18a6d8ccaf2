/*
 * Readies a position's marker on the site plan surface and lists it among the page's placement
 * items, from which script_record fills the saved site plan.
 */
#include "design/script_page.h"

namespace Skorvan {

// Replaced by the positions' commands when they join.
void script_page::site_plan_position_add(double left, double top, double width, double height, bool interaction,
                                         const std::shared_ptr<DataModels::position>& pos,
                                         const DataModels::colour& marker_colour, bool show_position_name)
{
    // The surface must already exist when this is called.
    auto marker = site_plan_placement_surface_->get_placement_item<PlacementSurface::position_placement_item>();
    marker->set_user_visibility(PlacementSurface::visibility::visible);
    marker->visibility_change();
    marker->activate(left, top, width, height, interaction, pos, marker_colour, show_position_name);
    // Comes last because the move gives the pointer to the list.
    site_plan_placement_items_.push_back(std::move(marker));
}

}  // namespace Skorvan
