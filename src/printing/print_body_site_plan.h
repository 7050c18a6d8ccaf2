#pragma once

// The body of the site-plan job's single page: a copy of the on-screen site plan drawn on the
// body's own placement surface, in the plan's proportions (the background picture's when the plan
// has one) and as large as the page's room allows, its texts merged with the job's merge sources.
//
//     auto page = make_site_plan_page(views, log, site_plan_surface, site_plan_items, {document, page_data},
//                                     pictures, description);   // a "Site plan" frame holding the body
//
// The body is the host of its own surface and never interacts. It only reads the on-screen items,
// and lets go of its copies when its page leaves the printing canvas. The copies of pictures read
// their files again in the background; until every one has answered the body has content pending,
// and the print document waits for it before painting the page. Everything runs on the UI thread.

#include "model/debug_log.h"
#include "model/merge_data.h"
#include "placement_surface/placememt_surface_interface.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/surface_canvas.h"
#include "platform/picture_reader.h"
#include "printing/print_body_site_plan_view_interface.h"
#include "printing/print_report.h"
#include "printing/print_report_body.h"
#include "printing/print_report_view_factory.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

class print_body_site_plan final : public print_report_body, public PlacementSurface::placememt_surface_interface {
public:
    using merge_sources = std::vector<std::shared_ptr<const DataModels::merge_data>>;
    print_body_site_plan(debug_log& log, const PlacementSurface::placement_surface& on_screen_surface,
                         const PlacementSurface::placement_item::item_list& on_screen_items, merge_sources sources,
                         print_report_view_factory& views, picture_reader& pictures);
    ~print_body_site_plan() override;
    print_body_site_plan(const print_body_site_plan&) = delete;
    print_body_site_plan& operator=(const print_body_site_plan&) = delete;

    // Sizes the canvas to the plan's proportions inside the room given (device-independent
    // pixels) and draws every copy again at the new scale.
    void site_plan_placement_surface_resize(double width, double height);

    // print_report_body
    print_element* body_element() override { return view_->platform_element(); }
    void print_body_report_unloaded() override { print_body_plan_unloaded(); }
    bool content_pending() const override;

    // The aspect ratio of the plan's background picture, -1.0 while there is none.
    double get_site_plan_image_aspect_ratio() const { return site_plan_image_aspect_ratio; }
    const PlacementSurface::placement_surface& surface() const { return *site_plan_placement_surface; }
    const PlacementSurface::surface_canvas& canvas() const { return site_plan_canvas; }

    // placememt_surface_interface: a surface that never interacts.
    void movement_started(PlacementSurface::placement_surface&, const item_list&) override {}
    void movement_moving(PlacementSurface::placement_surface&, const item_list&) override {}
    void movement_ended(PlacementSurface::placement_surface&, const item_list&, double, double) override {}
    void mouse_clicked(PlacementSurface::placement_surface&, double, double) override {}
    void mouse_position(PlacementSurface::placement_surface&, double, double) override {}
    void item_clicked(PlacementSurface::placement_surface&, const std::shared_ptr<PlacementSurface::placement_item>&) override
    {
    }
    bool zoom(PlacementSurface::placement_surface&, double) override { return false; }
    item_types get_unselectable_types(PlacementSurface::placement_surface&) override { return {}; }
    item_types auto_position_ignore_types(PlacementSurface::placement_surface&) override { return {}; }

private:
    // Pictures still being read by the copies; shared with their completions, which may come late.
    struct picture_wait {
        int pending = 0;
    };

    void print_body_site_plan_size_changed(double width, double height);
    void print_body_plan_unloaded();
    void copy_item(const PlacementSurface::placement_item& item);
    void copy_image(const PlacementSurface::placement_item& item);
    void copy_text(const PlacementSurface::placement_item& item);

    debug_log& dbg_log;
    // The plan's canvas comes before the surface drawing on it and the elements showing it.
    PlacementSurface::surface_canvas site_plan_canvas;
    std::unique_ptr<print_body_site_plan_view_interface> view_;
    std::unique_ptr<PlacementSurface::placement_surface> site_plan_placement_surface;
    const PlacementSurface::placement_item::item_list* surface_items;
    merge_sources merge_;
    picture_reader& pictures_;
    double site_plan_image_aspect_ratio = -1.0;
    std::shared_ptr<picture_wait> picture_wait_ = std::make_shared<picture_wait>();
    bool unloaded_ = false;
};

// The site-plan job's page: a frame titled "Site plan" with the description, holding a new body.
std::shared_ptr<print_report> make_site_plan_page(print_report_view_factory& views, debug_log& log,
                                                  const PlacementSurface::placement_surface& on_screen_surface,
                                                  const PlacementSurface::placement_item::item_list& on_screen_items,
                                                  print_body_site_plan::merge_sources sources, picture_reader& pictures,
                                                  const std::string& description);

}  // namespace Skorvan
