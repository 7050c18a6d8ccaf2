/*
 * Draws the on-screen site plan again as the body of a printed page. The constructor gives a
 * placement surface of its own the same unit range as the on-screen one and puts a copy of each
 * supported item on it; a size change of the page's grid then fits the canvas to the plan's
 * proportions and rescales the surface. Pictures may finish later, so a count shared with their
 * callbacks lets content_pending report whether any are outstanding. Unloading or destroying the
 * body detaches the size callback before the surface is emptied.
 */
#include "printing/print_body_site_plan.h"

#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/trajectory_zone_placement_item.h"

#include <cmath>
#include <utility>

namespace Skorvan {

using namespace PlacementSurface;

namespace {

// A copy drawn on the printed plan: shown, never interacting, without a tooltip.
template <class Kind>
std::shared_ptr<Kind> shown_copy(placement_surface& surface)
{
    // The copy has no position or size yet: each caller passes them to activate straight after
    // this returns.
    auto copy = surface.get_placement_item<Kind>();
    copy->set_user_visibility(visibility::visible);
    copy->visibility_change();
    return copy;
}

// The finite test is needed for infinity, which would pass the comparison with 0; NaN fails either
// way.
bool usable_length(double length) { return std::isfinite(length) && length > 0.0; }

}  // namespace

print_body_site_plan::print_body_site_plan(debug_log& log, const placement_surface& on_screen_surface,
                                           const placement_item::item_list& on_screen_items, merge_sources sources,
                                           print_report_view_factory& views, picture_reader& pictures)
    : dbg_log(log), view_(views.make_site_plan_view(site_plan_canvas)), surface_items(&on_screen_items), merge_(std::move(sources)),
      pictures_(pictures)
{
    view_->set_grid_size_changed([this](double width, double height) { print_body_site_plan_size_changed(width, height); });
    site_plan_placement_surface = std::make_unique<placement_surface>(site_plan_canvas, *this);
    const double width = on_screen_surface.width_get();
    const double height = on_screen_surface.height_get();
    // Taking over the on-screen width and height as the unit range lets every copy use its
    // source's coordinates unchanged; only the scale to the paper differs.
    site_plan_placement_surface->set_visibility(0.0, 0.0, width, height);
    if (!usable_length(width) || !usable_length(height)) {
        // No proportions to keep and no scale to draw at: the page shows an empty plan.
        dbg_log.log("print_body_site_plan: the site plan window is " + std::to_string(width) + " x " +
                    std::to_string(height) + " units; the printed plan stays empty");
        return;
    }
    for (const auto& item : *surface_items) {
        if (item) {
            copy_item(*item);
        }
    }
}

// The size callback captures this and resizes the surface, so it is removed before the surface is
// destroyed. It is cleared here as well as on unloading, because a body may be destroyed without
// having been unloaded.
print_body_site_plan::~print_body_site_plan()
{
    view_->set_grid_size_changed({});
    site_plan_placement_surface->destroy();
}

// Counts pictures that were asked for and have not reported back. After unloading the answer is
// false even if some never report, so nobody waits for a page that is gone.
bool print_body_site_plan::content_pending() const
{
    return !unloaded_ && picture_wait_->pending > 0;
}

// Each static_cast relies on get_type naming the item's real class, so a new kind needs a matching
// case and cast. Kinds without a case are left out of the print silently.
void print_body_site_plan::copy_item(const placement_item& item)
{
    placement_surface& surface = *site_plan_placement_surface;
    switch (placement_item_utils::get_type(item)) {
    case placement_item_type_ellipse: {
        const auto& from = static_cast<const ellipse_placement_item&>(item);
        shown_copy<ellipse_placement_item>(surface)->activate(
            from.left_get(), from.top_get(), from.width_get(), from.height_get(), "", from.z_order_get(), false,
            from.get_border_thickness(), from.get_border_colour(), from.get_background_colour());
        break;
    }
    case placement_item_type_graticule: {
        const auto& from = static_cast<const graticule_placement_item&>(item);
        // The graticule goes to its fixed layer, whereas the other shapes keep the z order of
        // their source.
        shown_copy<graticule_placement_item>(surface)->activate(
            from.left_get(), from.top_get(), from.width_get(), from.height_get(), "", placement_item_z_order::graticule,
            false, from.width_tick_get(), from.height_tick_get());
        break;
    }
    case placement_item_type_image:
        copy_image(item);
        break;
    case placement_item_type_line: {
        // get_x1 and the others already carry the distance the line was dragged on screen.
        const auto& from = static_cast<const line_placement_item&>(item);
        shown_copy<line_placement_item>(surface)->activate(from.get_x1(), from.get_y1(), from.get_x2(), from.get_y2(), "",
                                                           from.z_order_get(), false, from.get_line_colour(),
                                                           from.get_stroke_style_id(), from.get_stroke_thickness());
        break;
    }
    case placement_item_type_position: {
        const auto& from = static_cast<const position_placement_item&>(item);
        shown_copy<position_placement_item>(surface)->activate(from.left_get(), from.top_get(), from.width_get(),
                                                               from.height_get(), false, from.position_get(),
                                                               from.get_marker_colour(), from.get_show_position_name());
        break;
    }
    case placement_item_type_rectangle: {
        const auto& from = static_cast<const rectangle_placement_item&>(item);
        shown_copy<rectangle_placement_item>(surface)->activate(
            from.left_get(), from.top_get(), from.width_get(), from.height_get(), "", from.z_order_get(), false,
            from.get_border_thickness(), from.get_top_left_radius(), from.get_bottom_left_radius(),
            from.get_top_right_radius(), from.get_bottom_right_radius(), from.get_border_colour(),
            from.get_background_colour());
        break;
    }
    case placement_item_type_text:
        copy_text(item);
        break;
    case placement_item_type_trajectory_zone: {
        const auto& from = static_cast<const trajectory_zone_placement_item&>(item);
        shown_copy<trajectory_zone_placement_item>(surface)->activate(from.left_get(), from.top_get(), from.width_get(),
                                                                      from.height_get(), from.z_order_get(), false,
                                                                      from.get_zone(), from.get_cause());
        break;
    }
    default:
        break;  // the timeline's kinds are not part of the plan
    }
}

// Copies an image even if it is inactive on screen: the box and z order then come from the
// request, and the file is read again through pictures_.
void print_body_site_plan::copy_image(const placement_item& item)
{
    const auto& from = static_cast<const image_placement_item&>(item);
    // A picture that could not be read on screen never became active; its box is the one asked for.
    const bool active = from.get_state() != placement_item_state_inactive;
    const auto& asked = from.requested();
    const double left = active ? from.left_get() : asked.left;
    const double top = active ? from.top_get() : asked.top;
    const double width = active ? from.width_get() : asked.width;
    const double height = active ? from.height_get() : asked.height;
    const double z_order = active ? from.z_order_get() : asked.z_order;
    // Only an active background picture sets the plan's proportions, as an inactive one has no
    // ratio to rely on. If several qualify, the last one copied wins.
    if (active && z_order == placement_item_z_order::background && from.get_aspect_ratio() > 0.0) {
        site_plan_image_aspect_ratio = from.get_aspect_ratio();
    }
    // Counted before activate, so that a callback running during that call already finds its
    // picture included and cannot take the count below 0.
    ++picture_wait_->pending;
    // The callback holds the count weakly: if a picture reports after the body has gone, lock
    // fails and nothing is touched.
    std::weak_ptr<picture_wait> wait = picture_wait_;
    shown_copy<image_placement_item>(*site_plan_placement_surface)
        ->activate(left, top, width, height, "", z_order, false, from.get_image_file(), pictures_,
                   [wait](int) {
                       if (auto waiting = wait.lock()) {
                           --waiting->pending;
                       }
                   });
}

void print_body_site_plan::copy_text(const placement_item& item)
{
    const auto& from = static_cast<const text_placement_item&>(item);
    // The text is handed over as entered and merged by the callback, which carries its own copy of
    // merge_ and so does not refer back to this body.
    shown_copy<text_placement_item>(*site_plan_placement_surface)
        ->activate(from.left_get(), from.top_get(), from.width_get(), from.height_get(), "", from.z_order_get(), false,
                   from.get_font_family(), from.get_font_size(), from.get_font_colour(), from.get_font_weight(),
                   from.get_font_style(), from.get_text_decoration(), from.get_text_alignment(),
                   from.get_text_wrapping(), from.get_text(),
                   [sources = merge_](const std::string& entered) {
                       return DataModels::merge_data::merge_string(sources, entered);
                   });
}

void print_body_site_plan::print_body_site_plan_size_changed(double width, double height)
{
    site_plan_placement_surface_resize(width, height);
}

// Fits the largest canvas of the plan's ratio into the grid. With a ratio of 1.5, a grid of 1000 x
// 500 is wider than the plan, so the height stays and the width becomes 750; a grid of 600 x 1000
// is narrower, so the width stays and the height becomes 400.
void print_body_site_plan::site_plan_placement_surface_resize(double width, double height)
{
    const placement_surface& surface = *site_plan_placement_surface;
    const double ratio =
        site_plan_image_aspect_ratio > 0.0 ? site_plan_image_aspect_ratio : surface.width_get() / surface.height_get();
    // A surface without a usable width and height can give a ratio of NaN, 0 or infinity. The
    // canvas then collapses to 0 x 0 and no scaling is attempted.
    if (!usable_length(ratio) || !usable_length(width) || !usable_length(height)) {
        site_plan_canvas.set_declared_size(0.0, 0.0);
        view_->set_canvas_size(0.0, 0.0);
        return;
    }
    if (width / height >= ratio) {
        width = ratio * height;
    } else {
        height = width / ratio;
    }
    // The surface was built over site_plan_canvas, so the canvas gets its new size before
    // units_adjust_scaling runs; the other way round the items would be scaled for the previous
    // size.
    site_plan_canvas.set_declared_size(width, height);
    view_->set_canvas_size(width, height);
    site_plan_placement_surface->units_adjust_scaling();
}

// Detaches the size callback first, so no later resize works on the flushed surface. Pictures
// still outstanding may go on lowering the count, but content_pending no longer looks at it.
void print_body_site_plan::print_body_plan_unloaded()
{
    unloaded_ = true;
    view_->set_grid_size_changed({});
    site_plan_placement_surface->flush_all_items();
}

// The page owns the body, and the body copies the items while it is being built, so the on-screen
// surface must already hold its final size and items when this is called.
std::shared_ptr<print_report> make_site_plan_page(print_report_view_factory& views, debug_log& log,
                                                  const placement_surface& on_screen_surface,
                                                  const placement_item::item_list& on_screen_items,
                                                  print_body_site_plan::merge_sources sources, picture_reader& pictures,
                                                  const std::string& description)
{
    auto page = std::make_shared<print_report>(views.make_report_view(), "Site plan", description);
    page->set_body(std::make_unique<print_body_site_plan>(log, on_screen_surface, on_screen_items, std::move(sources),
                                                          views, pictures));
    return page;
}

}  // namespace Skorvan
