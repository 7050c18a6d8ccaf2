/*
 * Puts items on the site plan, takes them off again and keeps the site-plan and timeline canvases
 * in step with their grids. The add functions share one path: a shown item is fetched from the
 * surface, activated with its geometry and look, and listed in site_plan_placement_items_. The
 * background picture is the image item at background z order, and its aspect ratio fixes the
 * canvas height for a given width. Its properties are read asynchronously before it is placed, so
 * the page may be gone when they arrive. Placing or removing it and resizing the grid all lead to
 * site_plan_placement_surface_resize.
 */
#include "design/script_page.h"

#include "design/site_plan_text_tags.h"
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "platform/callback_awaiter.h"
#include "platform/picture_reader.h"

#include <algorithm>

namespace Skorvan {

using PlacementSurface::placement_surface;

namespace {

using PlacementSurface::placement_item_z_order;

// An item fresh from the surface is collapsed; the plan shows what it holds.
template <class Item>
std::shared_ptr<Item> shown_item(placement_surface& surface)
{
    // The item is made visible before the caller activates it. The caller must also list it,
    // because the search for the background goes through that list.
    auto item = surface.get_placement_item<Item>();
    item->set_user_visibility(PlacementSurface::visibility::visible);
    item->visibility_change();
    return item;
}

}  // namespace

// Like the other add functions it does not test destroyed_, so the surface must still be usable
// when it is called.
void script_page::site_plan_text_add(double left, double top, double width, double height, std::string tooltip_text,
                                     double z_order, bool interaction, std::string font_family, double font_size,
                                     const DataModels::colour& font_colour, std::int32_t font_weight,
                                     std::int32_t font_style, std::int32_t text_decoration,
                                     std::int32_t text_alignment, std::int32_t text_wrapping, std::string text)
{
    auto item = shown_item<PlacementSurface::text_placement_item>(*site_plan_placement_surface_);
    item->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, std::move(font_family),
                   font_size, font_colour, font_weight, font_style, text_decoration, text_alignment, text_wrapping,
                   std::move(text));
    // The move empties item, so this has to follow activate.
    site_plan_placement_items_.push_back(std::move(item));
}

// The radii run top left, bottom left, top right, bottom right, not clockwise. They are all
// doubles, so a swapped pair would compile unnoticed; the same goes for the two colours.
void script_page::site_plan_rectangle_add(double left, double top, double width, double height,
                                          std::string tooltip_text, double z_order, bool interaction,
                                          double border_thickness, double top_left_radius, double bottom_left_radius,
                                          double top_right_radius, double bottom_right_radius,
                                          const DataModels::colour& border_colour,
                                          const DataModels::colour& background_colour)
{
    auto item = shown_item<PlacementSurface::rectangle_placement_item>(*site_plan_placement_surface_);
    item->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, border_thickness,
                   top_left_radius, bottom_left_radius, top_right_radius, bottom_right_radius, border_colour,
                   background_colour);
    site_plan_placement_items_.push_back(std::move(item));
}

void script_page::site_plan_ellipse_add(double left, double top, double width, double height, std::string tooltip_text,
                                        double z_order, bool interaction, double border_thickness,
                                        const DataModels::colour& border_colour,
                                        const DataModels::colour& background_colour)
{
    auto item = shown_item<PlacementSurface::ellipse_placement_item>(*site_plan_placement_surface_);
    item->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, border_thickness,
                   border_colour, background_colour);
    site_plan_placement_items_.push_back(std::move(item));
}

// Takes two end points and not a corner with a size. The style id comes before the thickness, and
// as both are numbers, swapping them would still compile.
void script_page::site_plan_line_add(double x1, double y1, double x2, double y2, std::string tooltip_text,
                                     double z_order, bool interaction, const DataModels::colour& line_colour,
                                     std::int32_t stroke_style_id, double stroke_thickness)
{
    auto item = shown_item<PlacementSurface::line_placement_item>(*site_plan_placement_surface_);
    item->activate(x1, y1, x2, y2, std::move(tooltip_text), z_order, interaction, line_colour, stroke_style_id,
                   stroke_thickness);
    site_plan_placement_items_.push_back(std::move(item));
}

void script_page::site_plan_image_add(double left, double top, double width, double height, std::string tooltip_text,
                                      double z_order, bool interaction, std::filesystem::path image_file)
{
    // The item needs the reader to get its picture, so without one nothing is added and only a log
    // line tells of it.
    if (services_.pictures == nullptr) {
        dbg_log_.log("Site plan: no picture reader for " + image_file.string());
        return;
    }
    auto item = shown_item<PlacementSurface::image_placement_item>(*site_plan_placement_surface_);
    item->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, std::move(image_file),
                   *services_.pictures);
    site_plan_placement_items_.push_back(std::move(item));
}

// The item must not be null, but it may be missing from the list. It is used again after the
// erase, so the caller needs a pointer of its own, not a reference into
// site_plan_placement_items_. It is collapsed before it goes back, which is the state shown_item
// expects of a fetched item.
void script_page::site_plan_remove_item(const std::shared_ptr<PlacementSurface::placement_item>& item)
{
    const auto listed = std::find(site_plan_placement_items_.begin(), site_plan_placement_items_.end(), item);
    if (listed != site_plan_placement_items_.end()) {
        site_plan_placement_items_.erase(listed);
    }
    item->set_user_visibility(PlacementSurface::visibility::collapsed);
    item->visibility_change();
    item->deactivate();
    site_plan_placement_surface_->return_placement_item(item);
}

// The path is taken by value because the coroutine still needs it after the suspension, when a
// caller's string could be gone.
completion<void> script_page::site_plan_background_image_add(std::filesystem::path image_file, double left, double top,
                                                             double width, double height)
{
    if (destroyed_ || services_.pictures == nullptr) {
        co_return;
    }
    // Taken before the wait: once the page is gone this expires, and it can be tested without
    // touching a member.
    const std::weak_ptr<bool> alive = alive_;
    // A local reference lets the callback capture the reader and not the page, which may not
    // outlive the read.
    picture_reader& reader = *services_.pictures;
    auto reading = callback_awaiter<std::optional<picture_properties>>(
        [&reader, image_file](auto done) { reader.read_properties(image_file, std::move(done)); });
    const std::optional<picture_properties> properties = co_await reading;
    // No member may be used between the resumption and this test.
    if (alive.expired()) {
        co_return;
    }
    site_plan_background_image_place(std::move(image_file), properties, left, top, width, height);
}

// Properties that are missing, or that give no height, yield a ratio of 1.0, so the picture is
// still placed, on a square canvas. The ratio must be stored before the resize below, which reads
// it.
void script_page::site_plan_background_image_place(std::filesystem::path image_file,
                                                   const std::optional<picture_properties>& properties, double left,
                                                   double top, double width, double height)
{
    site_plan_image_aspect_ratio_ = properties && properties->pixel_height > 0
                                        ? static_cast<double>(properties->pixel_width) / properties->pixel_height
                                        : 1.0;
    // The background z order is what site_plan_background_image looks for, so it must not be
    // changed here alone.
    site_plan_image_add(left, top, width, height, {}, placement_item_z_order::background, false, std::move(image_file));
    site_plan_placement_surface_resize(site_plan_grid_width_);
}

// Other kinds of item at background z order are passed over, as are pictures at other z orders. If
// several match, the one added first is returned, or null if there is none.
std::shared_ptr<PlacementSurface::image_placement_item> script_page::site_plan_background_image() const
{
    for (const auto& item : site_plan_placement_items_) {
        auto picture = std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(item);
        if (picture && picture->z_order_get() == placement_item_z_order::background) {
            return picture;
        }
    }
    return nullptr;
}

void script_page::remove_site_plan_image()
{
    // A ratio that is not positive means there is no background picture, and the resize then falls
    // back on the surface's own proportions.
    site_plan_image_aspect_ratio_ = -1.0;
    if (auto background = site_plan_background_image()) {
        site_plan_remove_item(background);
        site_plan_placement_surface_resize(site_plan_grid_width_);
    }
}

std::vector<DataModels::tag_list_item> script_page::site_plan_text_tags() const
{
    return site_plan_text_tags_get(positions_list_);
}

void script_page::site_plan_graticule_add(double left, double top, double width, double height, std::string tooltip_text,
                                          double z_order, bool interaction, double width_tick, double height_tick)
{
    auto grid = shown_item<PlacementSurface::graticule_placement_item>(*site_plan_placement_surface_);
    grid->activate(left, top, width, height, std::move(tooltip_text), z_order, interaction, width_tick, height_tick);
    site_plan_placement_items_.push_back(std::move(grid));
}

// The ratio is width over height, so a width of 1000 with a ratio of 1.6 gives a height of 625.
// Without a picture the surface keeps its present shape: at 800 by 400, a new width of 1000 gives
// 500. The scaling is adjusted last, after the new size is declared.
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

// The height is ignored because it follows from the ratio. The width is kept so that a later
// change of background can resize the canvas without a new size event.
void script_page::site_plan_grid_size_changed(double width, double)
{
    site_plan_grid_width_ = width;
    site_plan_placement_surface_resize(width);
}

// The timeline has no ratio to keep, so it takes both dimensions as they come.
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
    // The page lets go of its marker item before the surface is destroyed.
    timeline_marker_position_item_.reset();
    timeline_placement_surface_->destroy();
    site_plan_placement_surface_->destroy();
}

}  // namespace Skorvan
