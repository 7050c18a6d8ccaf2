/*
 * Sets up a script page: it copies the safety group defaults, ties the cue list to its views,
 * prepares the timeline and site plan surfaces and queues the loading of a given script file. The
 * view comes later and may be absent, so state is built without it and sent over when attach_view
 * runs. Callbacks left with the dispatcher or a timer hold a weak handle on alive_ and do nothing
 * once it has expired.
 */
#include "design/script_page.h"

#include "design/design_glyphs.h"
#include "model/number_formatter.h"
#include "model/text_compare.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "platform/random_source.h"
#include "platform/ui_dispatcher.h"

#include <span>
#include <utility>

namespace Skorvan {

using DataModels::cue;
using DataModels::SortDirection;

namespace {

// The glyphs of the header's buttons: the script glyph under the action's.
constexpr std::u32string_view save_script_glyphs = U"\uF584\uE74E";
constexpr std::u32string_view close_script_glyphs = U"\uF584\uE8BB";

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here. The
// lists and script_wiring_ must therefore be declared before the views built over them.
script_page::script_page(debug_log& dbg_log, script_events& events,
                         observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                         observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                         DataModels::material_db& material, DataModels::application_settings& app_settings,
                         std::optional<DataModels::script_file> script_file, clipboard_list& clipboard,
                         const script_page_services& services)
    : dbg_log_(dbg_log),
      events_(events),
      material_safety_group_defaults_(material_safety_group_defaults),
      position_safety_group_defaults_(position_safety_group_defaults),
      material_(material),
      app_settings_(app_settings),
      clipboard_(clipboard),
      services_(services),
      script_wiring_(dbg_log),
      class_weights_(pick_list_),
      material_items_view_(material.material_items),
      positions_list_view_(positions_list_),
      script_cue_list_view_(script_cue_list_),
      material_position_list_view_(script_cue_list_),
      firing_units_list_view_(script_wiring_.all_firing_units),
      wiring_connections_list_view_(script_wiring_.current_connections),
      obsolete_wiring_connections_list_view_(script_wiring_.obsolete_connections),
      pick_list_view_(pick_list_),
      classification_weights_view_(class_weights_.class_weights),
      mortar_pick_list_view_(mortar_pick_list_),
      timeline_playback_timer_(dbg_log, services.monotonic)
{
    // A script group follows its default's name until the user names it.
    for (const auto& group : position_safety_group_defaults_) {
        position_script_safety_groups_.add(std::make_shared<DataModels::position_safety_group_item>(group, ""));
    }
    build_views();
    build_timeline();
    build_site_plan();
    timeline_playback_ui_update_timer_ = services_.pages.dispatcher.create_timer();
    // script_cue_list_changed uses this timer without a null test and is already subscribed by
    // build_views, so the cue list must not change before this point.
    picking_update_timer_ = services_.pages.dispatcher.create_timer();
    make_ff_id();
    if (script_file) {
        // Posted, so the page is made and its view attached before the restore writes to it.
        const std::weak_ptr<bool> alive = alive_;
        // The closure takes the file over by move, since the constructor's argument is gone by the
        // time it runs; `mutable` lets it move the file on into load_script.
        services_.pages.dispatcher.post(ui_dispatcher::priority::normal,
                                        [this, alive, file = std::move(*script_file)]() mutable {
                                            // Tested before `this` is used, because the page may
                                            // be destroyed while the call is still queued.
                                            if (!alive.expired()) {
                                                static_cast<void>(load_script(std::move(file)));
                                            }
                                        });
    }
}

script_page::~script_page()
{
    // A page that was already taken down through destroy() is not taken down a second time.
    if (!destroyed_) {
        destroy();
    }
}

void script_page::build_views()
{
    // The predicate reads material_filter_text_ at each call, so a new filter text needs no new
    // predicate, only another filtering of the view.
    material_items_view_.set_filter([this](const DataModels::material_item& item) {
        return material_items_view_filter_predicate(item, material_filter_text_);
    });
    script_cue_list_view_.clear_sort();
    script_cue_list_view_.sort_by_number("cue_time", [](const cue& c) { return c.cue_time(); }, SortDirection::Ascending);
    script_cue_list_hook_ = script_cue_list_.CollectionChanged.subscribe(
        [this](const auto&, const collection_changed_args<cue>&) { script_cue_list_changed(); });
    cue_count_hook_ = script_cue_list_view_.ViewChanged.subscribe([this](const auto& shown, const view_change& change) {
        // A changed or moved row leaves the number of cues as it was, so those two kinds are
        // passed over.
        if (change.kind != view_change_kind::row_changed && change.kind != view_change_kind::move) {
            if (auto* v = view()) {
                v->set_cue_count(shown.count());
            }
        }
    });
}

void script_page::build_timeline()
{
    timeline_placement_surface_ = std::make_unique<PlacementSurface::placement_surface>(timeline_placement_canvas_, *this);
    // The surface takes left, top, width and height, so the right edge is turned into a width:
    // from 10 to 70 gives 60.
    timeline_placement_surface_->set_visibility(timeline_visible_from_, timeline_visible_top_,
                                                timeline_visible_to_ - timeline_visible_from_, timeline_visible_height_);
    timeline_marker_position_item_ = timeline_placement_surface_->get_placement_item<PlacementSurface::marker_placement_item>();
    timeline_marker_position_item_->set_user_visibility(PlacementSurface::visibility::visible);
    timeline_marker_position_item_->visibility_change();
    timeline_marker_position_item_->activate(0.0, timeline_visible_height_, "Marker", true, 0.0,
                                             std::numeric_limits<double>::max());
    timeline_auto_position_ignore_types_ = {PlacementSurface::placement_item_type_marker, PlacementSurface::placement_item_type_pause_point};
}

void script_page::build_site_plan()
{
    site_plan_placement_surface_ = std::make_unique<PlacementSurface::placement_surface>(site_plan_canvas_, *this);
    // Must come before the graticule is added, which reads its width and height back from the
    // surface.
    site_plan_placement_surface_->set_visibility(0.0, 0.0, site_plan_size_m, site_plan_size_m);
    site_plan_graticule_add(0.0, 0.0, site_plan_placement_surface_->width_get(), site_plan_placement_surface_->height_get(),
                            "", PlacementSurface::placement_item_z_order::graticule, false, site_plan_tick_m,
                            site_plan_tick_m);
    site_plan_unselectable_types_ = {PlacementSurface::placement_item_type_trajectory_zone, PlacementSurface::placement_item_type_graticule};
}

// The low 16 bits of a random 32-bit number, its bytes taken little-endian.
void script_page::make_ff_id()
{
    std::array<std::uint8_t, 4> bytes{};
    // Without random bytes the id keeps its earlier value and the page is still usable for the
    // rest of its setup.
    if (!services_.random.fill(bytes)) {
        dbg_log_.log("Script: no random bytes for the fire-file id");
        return;
    }
    // Bytes 0x34 and 0x12 give 0x1234; the other two are drawn but not used. The result may be
    // anything from 0 to 65535, and nothing here keeps two pages from drawing the same id.
    ff_id_ = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8U));
}

void script_page::attach_view(script_page_view_interface* view)
{
    view_ = view;
    // A null view detaches the page. A destroyed page stores the pointer but sends nothing to it.
    // show_state relies on this test, as it uses view_ unchecked.
    if (view_ == nullptr || destroyed_) {
        return;
    }
    show_state();
    view_->set_item_sources(script_page_item_sources{
        firing_units_list_view_, positions_list_view_, material_position_list_view_, mortar_pick_list_view_,
        classification_weights_view_, pick_list_view_, obsolete_wiring_connections_list_view_,
        wiring_connections_list_view_, sequence_positions_list_, sequence_materials_list_, material_items_view_,
        material_safety_group_defaults_, script_cue_list_view_, position_script_safety_groups_});
    // Sent explicitly because the count hook drops changes that happen while no view is attached.
    view_->set_cue_count(script_cue_list_view_.count());
}

// What the view shows of a page just built: the title box stays empty until the user types.
void script_page::show_state()
{
    view_->set_icon_glyphs("save_script", design_glyph_font, std::u32string(save_script_glyphs));
    view_->set_icon_glyphs("close_script", design_glyph_font, std::u32string(close_script_glyphs));
    // Raised only around the page's own write, so that change events it sets off can be told from
    // the user's typing. It must come down again straight after.
    igniter_used_ignore_events_ = true;
    view_->set_text("firing_pulse_textbox", DataModels::general_number_text(firing_pulse_->time()));
    igniter_used_ignore_events_ = false;
    view_->set_text("ff_id_text_block", std::to_string(ff_id_));
}

// An empty filter lets every item through without building its filter string. Otherwise the text
// may stand anywhere in that string, in either case: "peo" finds "Peony".
bool script_page::material_items_view_filter_predicate(const DataModels::material_item& item, std::string_view filter_text)
{
    return filter_text.empty() || DataModels::text_compare::contains_ignore_case(item.ToFilterString(), filter_text);
}

// The pointers are to members and stay valid only as long as the page. The array size must follow
// the list, as a missing entry would leave a null pointer at the end.
std::array<collection_view_base*, 9> script_page::deferred_views()
{
    return {&material_items_view_,         &positions_list_view_,
            &script_cue_list_view_,        &material_position_list_view_,
            &firing_units_list_view_,      &wiring_connections_list_view_,
            &obsolete_wiring_connections_list_view_, &pick_list_view_,
            &mortar_pick_list_view_};
}

// Every change of the cue list (re)starts the one-shot timer, so a burst rebuilds the pick lists
// once, an interval after its last change.
void script_page::script_cue_list_changed()
{
    // The list can still change after the page is destroyed; no timer is started then.
    if (destroyed_) {
        return;
    }
    // The timer may fire after the page is gone, so the callback tests this handle before it
    // touches `this`.
    const std::weak_ptr<bool> alive = alive_;
    picking_update_timer_->start(picking_update_interval, [this, alive] {
        if (!alive.expired()) {
            picking_ui_update_tick();
        }
    });
}

}  // namespace Skorvan
