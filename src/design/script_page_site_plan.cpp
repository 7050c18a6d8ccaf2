#include "design/script_page.h"

#include "placement_surface/graticule_placement_item.h"

namespace Skorvan {

using PlacementSurface::placement_surface;

void script_page::site_plan_graticule_add(double left, double top, double width, double height, std::string tooltip_text,
                                          double z_order, bool interaction, double width_tick, double height_tick)
{
    auto grid = site_plan_placement_surface_->get_placement_item<PlacementSurface::graticule_placement_item>();
    grid->set_user_visibility(PlacementSurface::visibility::visible);
    grid->visibility_change();
    grid->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, width_tick, height_tick);
    site_plan_placement_items_.push_back(std::move(grid));
}

void script_page::site_plan_placement_surface_resize(double width)
{
    if (destroyed_) {
        return;
    }
    const double ratio = site_plan_image_aspect_ratio_ > 0
                             ? site_plan_image_aspect_ratio_
                             : site_plan_placement_surface_->width_get() / site_plan_placement_surface_->height_get();
    site_plan_canvas_.set_declared_size(width, width / ratio);
    site_plan_placement_surface_->units_adjust_scaling();
}

void script_page::site_plan_grid_size_changed(double width, double)
{
    site_plan_placement_surface_resize(width);
}

void script_page::timeline_placement_grid_size_changed(double width, double height)
{
    if (destroyed_) {
        return;
    }
    timeline_placement_canvas_.set_declared_size(width, height);
    timeline_placement_surface_->units_adjust_scaling();
}

void script_page::destroy_surfaces()
{
    timeline_marker_position_item_.reset();
    timeline_placement_surface_->destroy();
    site_plan_placement_surface_->destroy();
}

}  // namespace Skorvan
