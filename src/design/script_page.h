#pragma once

// The editor of one open script: the whole show being designed (positions, sequences and their
// cues, the wiring plan, the site plan, the timeline), the views its grids show, the derived
// lists, the preview clock and the timers. It talks to its widgets only through
// script_page_view_interface and owns the canvases its two placement surfaces draw on, which the
// view shows.
//
//     auto page = std::make_shared<script_page>(dbg_log, events, material_groups, position_groups,
//                                               material, app_settings, std::nullopt, clipboard, services);
//     page->attach_view(&view);     // the view shows the page's state and gets its lists once
//     page->becomes_active();       // views refresh, printing registered
//     page->close_script_pressed(); // asks when there are unsaved changes, then the list closes it
//
// Lifetime. The scripts list destroys a page it takes off its menu (`destroy`): the liveness token
// ends, both timers stop, every view lets go of the shared lists, and from then on every
// continuation, tick, dialog answer and print completion returns at once and the view is never
// called again. The object itself lives until its widget goes; a page dropped without being
// destroyed destroys itself first.
//
// Everything runs on the UI thread. The files split the page by concern: script_page.cpp
// (construction and views), script_page_lifecycle.cpp (shown, hidden, destroyed, closing, title,
// printing), script_page_site_plan.cpp (the two surfaces), script_page_surface.cpp (what the
// surfaces report), script_page_timeline.cpp (the timeline's window, texts, strip and preview)
// and script_page_audio.cpp (the show audio).

#include "audio/audio_player.h"
#include "audio/audio_waveform.h"
#include "audio/wavefile_channel.h"
#include "design/classification_weights.h"
#include "design/collection_view.h"
#include "design/cue_wirer.h"
#include "design/script_events.h"
#include "design/script_load_losses.h"
#include "design/script_page_controller.h"
#include "design/script_page_services.h"
#include "design/script_page_view_interface.h"
#include "design/timeline_coverage.h"
#include "design/timeline_window.h"
#include "design/position_copy_rules.h"
#include "design/sequence_form.h"
#include "design/sequence_visualiser.h"
#include "design/trajectory_zones.h"
#include "firing/computer_fire_timer.h"
#include "model/application_settings.h"
#include "model/cue.h"
#include "model/debug_log.h"
#include "model/ignition_time.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/mortar_pick_list_item.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"
#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "model/position_trajectory_result.h"
#include "model/fire_file.h"
#include "model/script_file.h"
#include "model/trajectory_zone_types.h"
#include "model/sequence.h"
#include "placement_surface/audio_waveform_placement_item.h"
#include "placement_surface/clipboard_list.h"
#include "placement_surface/clipboard_records.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/placememt_surface_interface.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/surface_canvas.h"
#include "placement_surface/tag_list_item.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/picture_reader.h"
#include "platform/ui_interface.h"
#include "platform/ui_timer.h"
#include "printing/print_helper.h"
#include "printing/print_helper_interface.h"
#include "model/merge_data.h"
#include "model/script_wiring_connection.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class image_placement_item_setup_dialog;
struct site_plan_item_edit;

namespace PlacementSurface {
class graticule_placement_item;
}
struct script_page_label_command;
struct script_page_print_job;

class script_page final : public ui_interface,
                          public script_page_controller,
                          public print_helper_interface,
                          public PlacementSurface::placememt_surface_interface {
public:
    using item_types = PlacementSurface::placememt_surface_interface::item_types;

    static constexpr std::chrono::milliseconds timeline_playback_interval{100};
    static constexpr std::chrono::milliseconds picking_update_interval{250};
    static constexpr double site_plan_size_m = 500.0;
    static constexpr double site_plan_tick_m = 10.0;
    static constexpr double timeline_visible_seconds = 300.0;

    // Every control that prints, in the order the page switches them.
    static const std::array<std::string_view, 13> print_buttons;
    // The error marks clear_errors hides, in order.
    static const std::array<std::string_view, 39> error_marks;

    script_page(debug_log& dbg_log, script_events& events,
                observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                DataModels::material_db& material, DataModels::application_settings& app_settings,
                std::optional<DataModels::script_file> script_file, clipboard_list& clipboard,
                const script_page_services& services);
    ~script_page() override;
    script_page(const script_page&) = delete;
    script_page& operator=(const script_page&) = delete;

    // The view shows the page's state and gets the lists its grids show; the page outlives no
    // view it was given.
    void attach_view(script_page_view_interface* view);

    // ui_interface.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return title_; }
    void becomes_active() override;
    void becomes_inactive() override;
    void destroy() override;

    // Handlers of the page's controls built with the page (script_page_lifecycle.cpp).
    void page_is_loaded() override;
    // The title box's text changed; a title fit for a file name becomes the page's title.
    void script_title_text_block_changed(const std::string& text) override;
    // The user edited a field of the script's header (title, client, location, date, time,
    // adaptive firing): the script has unsaved changes. The page's own writes do not come here.
    void script_header_edited(std::string_view element) override;
    completion<void> close_script_pressed() override;
    void site_plan_grid_size_changed(double width, double height) override;
    void timeline_placement_grid_size_changed(double width, double height) override;

    // Restores a script file into this freshly built page; the constructor posts it, so it runs
    // once the page is made and its view attached. Every problem is reported by a dialog; what
    // cannot be restored is left out, listed at the end, and asked about before the first save.
    completion<void> load_script(DataModels::script_file file);
    // What the load could not restore, until a save was allowed to drop it.
    const script_load_losses& load_losses() const { return load_losses_; }

    // script_page_controller.
    // Page.
    bool page_key_down(page_key_event key) override;
    // Wiring and reports.
    void firing_units_grid_sorting(std::string_view column_tag) override;
    void firing_units_report_button_pressed() override;
    void firing_unit_labels_button_pressed() override;
    void positions_data_grid_sorting(std::string_view column_tag) override;
    void position_labels_button_pressed() override;
    void material_position_grid_sorting(std::string_view column_tag) override;
    void material_position_report_button_pressed() override;
    void material_position_labels_button_pressed() override;
    void mortar_pick_list_grid_sorting(std::string_view column_tag) override;
    void mortar_pick_list_report_button_pressed() override;
    void mortar_descriptive_angles_check_change(bool checked) override;
    void classification_weights_report_button_pressed() override;
    void classification_weights_grid_sorting(std::string_view column_tag) override;
    void pick_list_grid_sorting(std::string_view column_tag) override;
    void pick_list_report_button_pressed() override;
    void obsolete_wiring_connections_grid_sorting(std::string_view column_tag) override;
    void obsolete_wiring_report_button_pressed() override;
    void wiring_connections_grid_sorting(std::string_view column_tag) override;
    void wiring_report_button_pressed() override;
    void wiring_labels_button_pressed() override;
    void descriptive_angles_check_change(bool checked) override;
    void wire_up_cues_button_pressed() override;
    void reset_wiring_button_pressed() override;
    void save_firing_file_button_pressed() override;
    void print_cues_list_button_pressed() override;
    void save_timecode_file_button_pressed() override;
    // Site plan.
    void site_plan_properties_pressed() override;
    void site_plan_edit_item_pressed() override;
    void site_plan_print_pressed() override;
    void site_plan_trajectory_show_pressed() override;
    void site_plan_trajectory_remove_pressed() override;
    void site_plan_add_text_pressed() override;
    void site_plan_add_rectangle_pressed() override;
    void site_plan_add_ellipse_pressed() override;
    void site_plan_add_line_pressed() override;
    void site_plan_add_image_pressed() override;
    void site_plan_delete_item_pressed() override;
    void site_plan_copy_item_pressed() override;
    void site_plan_paste_item_pressed() override;
    void site_plan_z_bottom_pressed() override;
    void site_plan_z_top_pressed() override;
    void site_plan_z_down_pressed() override;
    void site_plan_z_up_pressed() override;
    // Timeline, audio and firing options.
    void timeline_view_all_pressed() override;
    void timeline_zoom_marker_pressed() override;
    void timeline_zoom_cursor_pressed() override;
    void timeline_scroll_left_button_pressed() override;
    void timeline_scroll_right_button_pressed() override;
    void timeline_visible_range_apply_pressed() override;
    void timeline_view_as_toggle_button_pressed() override;
    void timeline_audio_interaction_allowed_toggle_button_pressed() override;
    void timeline_play_button_pressed() override;
    void timeline_pause_button_pressed() override;
    void timeline_stop_button_pressed() override;
    void igniter_used_radio_checked(std::string_view tag) override;
    void firing_pulse_textbox_changed() override;
    void audio_file_choose_pressed() override;
    void audio_file_remove_pressed() override;
    // Sequence positions and materials.
    void sequence_position_remove_button_pressed() override;
    void sequence_position_add_button_pressed() override;
    void material_remove_button_pressed() override;
    void materials_data_grid_sorting(std::string_view column_tag) override;
    void material_filter_text_block_changed(const std::string& text) override;
    void material_add_button_pressed() override;
    // Cue material fields. Enter in a suggestion box, and a suggestion chosen anywhere but in the
    // part-number box, do nothing.
    void sequence_positions_cue_classification_suggest_box_text_changed(const std::string& text) override;
    void sequence_positions_cue_classification_suggest_box_query_submitted(const std::string&) override {}
    void sequence_positions_cue_classification_suggest_box_suggestion_chosen(const std::string&) override {}
    void sequence_positions_cue_type_suggest_box_text_changed(const std::string& text) override;
    void sequence_positions_cue_type_suggest_box_query_submitted(const std::string&) override {}
    void sequence_positions_cue_type_suggest_box_suggestion_chosen(const std::string&) override {}
    void sequence_positions_cue_part_number_suggest_box_text_changed(const std::string& text) override;
    void sequence_positions_cue_part_number_suggest_box_query_submitted(const std::string&) override {}
    void sequence_positions_cue_part_number_suggest_box_suggestion_chosen(const std::string& suggestion) override;
    void sequence_positions_cue_part_number_suggest_box_key_up(page_key key) override;
    void sequence_positions_cue_part_number_suggest_box_lost_focus() override;
    void sequence_positions_cue_part_number_material_select_button_pressed() override;
    void sequence_positions_cue_position_suggest_box_text_changed(const std::string& text) override;
    void sequence_positions_cue_position_suggest_box_query_submitted(const std::string&) override {}
    void sequence_positions_cue_position_suggest_box_suggestion_chosen(const std::string&) override {}
    // Sequence function and numbering.
    void sequence_positions_function_checked(std::string_view element) override;
    void sequence_new_number_pressed() override;
    void sequence_apply_pressed() override;
    void sequence_remove_number_pressed() override;
    void sequence_visualise_pressed() override;
    // Cues.
    void cues_data_grid_sorting(std::string_view column_tag) override;
    void cues_data_grid_selection_changed(const std::vector<std::size_t>& selected_rows) override;
    // Script positions and safety groups; the wiring-group box's Enter and chosen suggestion do
    // nothing.
    void script_positions_grid_view_selection_clicked(std::size_t row) override;
    void script_positions_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) override;
    void script_position_add_change_button_pressed() override;
    void script_position_remove_button_pressed() override;
    void script_position_wiring_group_suggest_box_changed(const std::string& text) override;
    void script_position_wiring_group_suggest_box_query_submitted(const std::string&) override {}
    void script_position_wiring_group_suggest_box_suggestion_chosen(const std::string&) override {}
    void safety_group_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) override;
    void save_safety_group_pressed() override;
    // Script header.
    void save_script_pressed() override;

    // Not empty and none of the characters file names may not hold.
    static bool script_title_valid(std::string_view title);
    // The materials grids' filter: an empty filter passes every material; otherwise the
    // material's filter text must hold it, letters compared ignoring case.
    static bool material_items_view_filter_predicate(const DataModels::material_item& item, std::string_view filter_text);

    // Hides every error mark of the page's forms.
    void clear_errors();

    // Site plan (script_page_site_plan.cpp).
    void site_plan_graticule_add(double left, double top, double width, double height, std::string tooltip_text,
                                 double z_order, bool interaction, double width_tick, double height_tick);
    // Sizes the site-plan canvas to `width` pixels, its height following the picture's aspect
    // ratio or else the plan's.
    void site_plan_placement_surface_resize(double width);

    // Site-plan items (script_page_site_plan.cpp). Each factory takes an item of its kind from the
    // surface, shows and activates it, and lists it in site_plan_placement_items; texts get no merge
    // sources, so their tags show as typed. Lengths are metres.
    void site_plan_text_add(double left, double top, double width, double height, std::string tooltip_text,
                            double z_order, bool interaction, std::string font_family, double font_size,
                            const DataModels::colour& font_colour, std::int32_t font_weight, std::int32_t font_style,
                            std::int32_t text_decoration, std::int32_t text_alignment, std::int32_t text_wrapping,
                            std::string text);
    void site_plan_rectangle_add(double left, double top, double width, double height, std::string tooltip_text,
                                 double z_order, bool interaction, double border_thickness, double top_left_radius,
                                 double bottom_left_radius, double top_right_radius, double bottom_right_radius,
                                 const DataModels::colour& border_colour, const DataModels::colour& background_colour);
    void site_plan_ellipse_add(double left, double top, double width, double height, std::string tooltip_text,
                               double z_order, bool interaction, double border_thickness,
                               const DataModels::colour& border_colour, const DataModels::colour& background_colour);
    void site_plan_line_add(double x1, double y1, double x2, double y2, std::string tooltip_text, double z_order,
                            bool interaction, const DataModels::colour& line_colour, std::int32_t stroke_style_id,
                            double stroke_thickness);
    void site_plan_image_add(double left, double top, double width, double height, std::string tooltip_text,
                             double z_order, bool interaction, std::filesystem::path image_file);
    // Collapses, deactivates and unlists the item and gives it back to the surface's pool.
    void site_plan_remove_item(const std::shared_ptr<PlacementSurface::placement_item>& item);
    // The background picture: reads its pixel size (1.0 as the ratio when it cannot be read), places
    // it under everything and resizes the canvas.
    completion<void> site_plan_background_image_add(std::filesystem::path image_file, double left, double top,
                                                    double width, double height);
    // The same with the pixel size already read (none: the ratio is 1.0).
    void site_plan_background_image_place(std::filesystem::path image_file,
                                          const std::optional<picture_properties>& properties, double left, double top,
                                          double width, double height);
    // The first picture at the background's z value, or none.
    std::shared_ptr<PlacementSurface::image_placement_item> site_plan_background_image() const;
    void remove_site_plan_image();
    // The merge tags the text dialog offers for this script.
    std::vector<DataModels::tag_list_item> site_plan_text_tags() const;

    // State read by the page's commands and their tests.
    const std::string& title() const { return title_; }
    bool changes_made() const { return changes_made_; }
    bool destroyed() const { return destroyed_; }
    std::uint16_t ff_id() const { return ff_id_; }
    const std::shared_ptr<DataModels::ignition_time>& firing_pulse() const { return firing_pulse_; }
    double timeline_visible_from() const { return timeline_visible_from_; }
    double timeline_visible_to() const { return timeline_visible_to_; }
    double site_plan_image_aspect_ratio() const { return site_plan_image_aspect_ratio_; }
    const std::shared_ptr<PlacementSurface::marker_placement_item>& timeline_marker_position_item() const
    {
        return timeline_marker_position_item_;
    }
    const std::vector<std::shared_ptr<PlacementSurface::placement_item>>& site_plan_placement_items() const
    {
        return site_plan_placement_items_;
    }
    const std::vector<std::shared_ptr<DataModels::sequence>>& sequences_list() const { return sequences_list_; }
    const print_helper* print_help() const { return print_help_.get(); }
    bool picking_update_pending() const { return picking_update_timer_->is_running(); }
    double pick_list_total_material_price() const { return pick_list_total_material_price_; }

    PlacementSurface::surface_canvas& timeline_placement_canvas() { return timeline_placement_canvas_; }
    PlacementSurface::surface_canvas& site_plan_canvas() { return site_plan_canvas_; }
    PlacementSurface::placement_surface& timeline_placement_surface() { return *timeline_placement_surface_; }
    PlacementSurface::placement_surface& site_plan_placement_surface() { return *site_plan_placement_surface_; }

    // The page's lists, for the commands that fill them.
    observable_collection<DataModels::position>& positions_list() { return positions_list_; }
    observable_collection<DataModels::sequence>& pause_point_sequences_list() { return pause_point_sequences_list_; }
    observable_collection<DataModels::material_item>& sequence_materials_list() { return sequence_materials_list_; }
    observable_collection<DataModels::position>& sequence_positions_list() { return sequence_positions_list_; }
    observable_collection<DataModels::cue>& script_cue_list() { return script_cue_list_; }
    observable_collection<DataModels::position_safety_group_item>& position_script_safety_groups()
    {
        return position_script_safety_groups_;
    }
    observable_collection<DataModels::pick_list_item>& pick_list() { return pick_list_; }
    observable_collection<DataModels::mortar_pick_list_item>& mortar_pick_list() { return mortar_pick_list_; }
    observable_collection<DataModels::position_trajectory_result>& trajectory_results() { return trajectory_results_; }
    cue_wirer& script_wiring() { return script_wiring_; }
    classification_weights& class_weights() { return class_weights_; }
    const std::string& material_filter_text() const { return material_filter_text_; }

    collection_view<DataModels::material_item>& material_items_view() { return material_items_view_; }
    collection_view<DataModels::position>& positions_list_view() { return positions_list_view_; }
    collection_view<DataModels::cue>& script_cue_list_view() { return script_cue_list_view_; }
    collection_view<DataModels::cue>& material_position_list_view() { return material_position_list_view_; }
    collection_view<DataModels::wiring_firing_unit>& firing_units_list_view() { return firing_units_list_view_; }
    collection_view<DataModels::wiring_connection>& wiring_connections_list_view() { return wiring_connections_list_view_; }
    collection_view<DataModels::wiring_connection>& obsolete_wiring_connections_list_view()
    {
        return obsolete_wiring_connections_list_view_;
    }
    collection_view<DataModels::pick_list_item>& pick_list_view() { return pick_list_view_; }
    collection_view<DataModels::classification_weight>& classification_weights_view() { return classification_weights_view_; }
    collection_view<DataModels::mortar_pick_list_item>& mortar_pick_list_view() { return mortar_pick_list_view_; }

    // Trajectory zones and the sequence visualiser (script_page_trajectory.cpp,
    // script_page_visualiser.cpp).
    static constexpr std::chrono::milliseconds trajectory_progress_interval{100};
    // Takes every zone off the site plan and gives it back to the surface.
    void remove_trajectories();
    // The first position marker of the site plan whose position is named so (ignoring case).
    std::shared_ptr<PlacementSurface::position_placement_item> position_find_placement_item(std::string_view name) const;
    double trajectory_wind_speed() const { return trajectory_wind_speed_; }
    double trajectory_variance() const { return trajectory_variance_; }
    // Flights are being computed; the show button is disabled meanwhile.
    bool trajectory_running() const { return trajectory_running_; }
    // Shows the visualiser of a validated sequence and waits until it closes; nothing of the
    // script changes.
    completion<void> sequence_visualiser_show(std::shared_ptr<DataModels::sequence> s);
    // The visualiser on screen, or none.
    sequence_visualiser* open_visualiser() const { return open_visualiser_.get(); }

    // print_helper_interface: the pages of the reports and labels.
    void print_helper_completed(print_helper& helper, print_helper_print_ids print_id,
                                print_task_completion completion) override;
    std::shared_ptr<print_page> print_helper_get_page(print_helper& helper, print_helper_print_ids print_id,
                                                      print_page* previous_page) override;
    void print_helper_populate_page(print_helper& helper, print_helper_print_ids print_id, print_page& page,
                                    double printable_width, double printable_height,
                                    const print_page_description& description, print_page* previous_page) override;
    void print_helper_post_process_page(print_helper& helper, print_helper_print_ids print_id, print_page& page,
                                        std::int32_t page_index, std::int32_t page_count) override;
    void print_helper_options_set(print_helper& helper, print_helper_print_ids print_id, print_task& task) override;

    // placememt_surface_interface: what the timeline and the site plan report.
    void movement_started(PlacementSurface::placement_surface& s, const item_list& items) override;
    void movement_moving(PlacementSurface::placement_surface& s, const item_list& items) override;
    void movement_ended(PlacementSurface::placement_surface& s, const item_list& items, double dx, double dy) override;
    void mouse_clicked(PlacementSurface::placement_surface& s, double x, double y) override;
    void mouse_position(PlacementSurface::placement_surface& s, double x, double y) override;
    void item_clicked(PlacementSurface::placement_surface& s,
                      const std::shared_ptr<PlacementSurface::placement_item>& item) override;
    bool zoom(PlacementSurface::placement_surface& s, double direction) override;
    item_types get_unselectable_types(PlacementSurface::placement_surface& s) override;
    item_types auto_position_ignore_types(PlacementSurface::placement_surface& s) override;

    // Wiring and printing (script_page_wiring.cpp, script_page_printing.cpp,
    // script_page_print_callbacks.cpp).
    // Restores the plan of a loaded script; saved connections that cannot be placed go to the
    // obsolete connections, with one warning, and the script counts as changed.
    cue_wirer::restore_result wiring_restore(std::span<const DataModels::script_wiring_connection> saved,
                                             bool using_descriptive_angles);
    // The show description printed on reports and some labels: title, location, client, date.
    void print_description_set();
    const std::string& print_description() const { return print_description_; }
    // The site plan's merge values of the last site-plan print, or none.
    std::shared_ptr<const DataModels::merge_document_data> print_document_merge() const;
    // The site plan's items for the commands that add to them.
    std::vector<std::shared_ptr<PlacementSurface::placement_item>>& site_plan_items_to_edit()
    {
        return site_plan_placement_items_;
    }
    // Timeline (script_page_timeline.cpp, script_page_audio.cpp, script_page_surface.cpp).
    // Zooms the window about `time`: -1 in, +1 out.
    void timeline_handle_zoom(double direction, double time);
    // A drag step on the timeline (or a cancelled drag put back): the marker's and the audio's
    // texts follow, a pause point's sequence takes its new time at once.
    void timeline_handle_moving_items(const item_list& items);
    // Ends preview playback, the marker back where it began; nothing while stopped.
    void timeline_stop_playing();
    // Collects the items of the visible window and redraws the coverage strip.
    void coverage_redraw();
    // 0 once the audio is shown, -1 when the file cannot be read (the old track stays) or a newer
    // load, a removal or the page's end overtook this one. Decodes on the background executor.
    completion<std::int32_t> load_audio(std::filesystem::path file, double cue_in, double top);
    // Lets the user pick an audio file; none when nothing was picked (after saying so).
    completion<std::optional<std::filesystem::path>> audio_file_choose();
    // Removes the show audio, stopping the preview first.
    void script_audio_file_remove();

    bool timeline_playing() const { return timeline_playing_; }
    double timeline_cursor_position() const { return timeline_cursor_position_; }
    double script_length() const { return script_length_; }
    double timeline_visible_top() const { return timeline_visible_top_; }
    double timeline_visible_height() const { return timeline_visible_height_; }
    const timeline_coverage& coverage() const { return coverage_; }
    timeline_coverage& coverage() { return coverage_; }
    const std::shared_ptr<audio_waveform>& timeline_waveform() const { return timeline_waveform_; }
    const std::shared_ptr<PlacementSurface::audio_waveform_placement_item>& waveform_placement_item() const
    {
        return waveform_placement_item_;
    }
    const std::optional<std::filesystem::path>& audio_file() const { return audio_file_; }
    bool audio_playing_preview() const { return audio_playback_ != nullptr; }
    PlacementSurface::visibility timeline_sequences_visibility() const { return timeline_sequences_visibility_; }
    PlacementSurface::visibility timeline_cues_visibility() const { return timeline_cues_visibility_; }
    computer_fire_timer& timeline_playback_timer() { return timeline_playback_timer_; }
    double site_plan_position_left() const { return site_plan_position_left_; }
    double site_plan_position_top() const { return site_plan_position_top_; }

    // Sequences and positions (script_page_sequences.cpp, script_page_positions.cpp).
    // Reads the sequence editor: the first failing field shows its mark and gives none; otherwise
    // the sequence with what placing it would add (nothing of the script changes here).
    std::optional<sequence_form_result> sequence_validate();
    // Places a validated form's sequence in place of `replaced` (or none) with its timeline item at
    // `top` (NaN: the surface chooses). Its cues are made first: a sequence that cannot make them
    // shows sequence_positions_err_image with the reason and changes nothing (false). Otherwise
    // the form's intents are committed (the new material joins the database, the new position the
    // script, the form's lists follow) and the script is marked changed. The caller removes
    // `replaced` afterwards.
    bool sequence_place(sequence_form_result& result, const std::shared_ptr<DataModels::sequence>& replaced, double top);
    // What placing commits besides the sequence itself.
    void sequence_form_commit(const sequence_form_result& result);
    // Puts a sequence with newly made cues into the script: cue items taken over in order from
    // `replaced`'s cues, its own item taken over when of the same kind, at `top` (NaN: the surface
    // chooses) and the cues at `cue_tops` (none: the surface chooses). Throws
    // sequence_generation_error, before anything changes, when the cues cannot be made.
    void sequence_add(const std::shared_ptr<DataModels::sequence>& s, const std::shared_ptr<DataModels::sequence>& replaced,
                      double top, const std::vector<double>* cue_tops);
    // The first sequence with that number, or none.
    std::shared_ptr<DataModels::sequence> sequence_find(std::int32_t number) const;
    // Takes the sequence, its timeline item and its cues out of the script; the wiring stays.
    void sequence_remove(const std::shared_ptr<DataModels::sequence>& s);
    // Loads a sequence into the editor's form (its first material and position into the single
    // cue's fields) and shows its programme's panel.
    void sequence_editor_fill_from_sequence(const std::shared_ptr<DataModels::sequence>& s);
    // Shows the panel of the checked programme.
    void sequence_programme_controls_visibility_set();
    // A pasted sequence, numbered from sequence_next, starting at `time`; its positions copied
    // with position_copy. False, with nothing changed, when it cannot make its cues.
    bool sequence_copy(const PlacementSurface::clipboard_sequence& record, double time);
    std::int32_t sequence_next() const { return sequence_next_; }

    // A new position with its marker at the site plan's top left corner; the script is changed.
    std::shared_ptr<DataModels::position> position_create(std::string name, std::string wiring_group,
                                                          std::uint32_t safety_mask, double height,
                                                          const DataModels::colour& marker_colour, double marker_width,
                                                          double marker_height, bool show_name);
    // Removes a position and its marker, and drops it from the editor's positions. A position a
    // sequence uses stays: the result is the reason ("Used by sequence N"); none when removed.
    std::optional<std::string> position_remove(const std::shared_ptr<DataModels::position>& p);
    // The position that stands for `source` in this script: an existing one of its name (ignoring
    // case), else a new one in this script's safety groups; none when its name or wiring group
    // would tangle this script's wiring groups.
    std::shared_ptr<DataModels::position> position_copy(const std::shared_ptr<DataModels::position>& source,
                                                        position_group_list_view source_groups,
                                                        const DataModels::colour& marker_colour, double marker_width,
                                                        double marker_height, bool show_name);
    // Appends a position that no list holds yet to the script and gives it its marker.
    void position_adopt(const std::shared_ptr<DataModels::position>& p, const DataModels::colour& marker_colour,
                        double marker_width, double marker_height, bool show_name);
    // The site-plan marker of that very position, or none.
    std::shared_ptr<PlacementSurface::position_placement_item> position_placement_item_find(
        const std::shared_ptr<DataModels::position>& p) const;
    void site_plan_position_add(double left, double top, double width, double height, bool interaction,
                                const std::shared_ptr<DataModels::position>& p, const DataModels::colour& marker_colour,
                                bool show_name);
    // The colour and size a position made by the editor gets on the site plan.
    static DataModels::colour new_position_colour();
    double new_position_marker_width() const;
    double new_position_marker_height() const;

    // Saving (script_page_load_save.cpp): the record a save would write now, built from the page
    // as the save command builds it (it stores and announces the title), without writing it.
    DataModels::script current_script_record() { return script_record(); }

private:
    // Construction steps (script_page.cpp).
    void build_views();
    void build_timeline();
    void build_site_plan();
    void make_ff_id();
    void show_state();

    // The nine views that hold a deferral while the page is hidden, in table order.
    std::array<collection_view_base*, 9> deferred_views();

    void script_cue_list_changed();
    void picking_ui_update_tick();
    void timeline_playback_ui_update_tick();
    // The timeline's texts, and dropping the show audio (script_page_timeline.cpp,
    // script_page_audio.cpp).
    void timeline_values_update();
    void remove_audio_waveform();

    void set_print_buttons_visible(bool visible);
    bool printing_supported() const;
    void unregister_printing();
    void destroy_surfaces();
    void detach_views();

    // The view, or none once the page is destroyed.
    script_page_view_interface* view() const { return destroyed_ ? nullptr : view_; }

    debug_log& dbg_log_;
    script_events& events_;
    observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults_;
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults_;
    DataModels::material_db& material_;
    DataModels::application_settings& app_settings_;
    clipboard_list& clipboard_;
    const script_page_services& services_;
    script_page_view_interface* view_ = nullptr;

    std::string title_ = "New script";
    bool changes_made_ = false;
    bool destroyed_ = false;
    std::uint16_t ff_id_ = 0;
    std::string material_filter_text_;

    observable_collection<DataModels::position_safety_group_item> position_script_safety_groups_;
    observable_collection<DataModels::position> positions_list_;
    std::vector<std::shared_ptr<DataModels::sequence>> sequences_list_;
    std::int32_t sequence_next_ = 0;
    observable_collection<DataModels::sequence> pause_point_sequences_list_;
    std::shared_ptr<DataModels::ignition_time> firing_pulse_ = std::make_shared<DataModels::ignition_time>();
    observable_collection<DataModels::material_item> sequence_materials_list_;
    observable_collection<DataModels::position> sequence_positions_list_;
    observable_collection<DataModels::cue> script_cue_list_;
    cue_wirer script_wiring_;
    observable_collection<DataModels::pick_list_item> pick_list_;
    classification_weights class_weights_;
    observable_collection<DataModels::mortar_pick_list_item> mortar_pick_list_;
    observable_collection<DataModels::position_trajectory_result> trajectory_results_;

    collection_view<DataModels::material_item> material_items_view_;
    collection_view<DataModels::position> positions_list_view_;
    collection_view<DataModels::cue> script_cue_list_view_;
    collection_view<DataModels::cue> material_position_list_view_;
    collection_view<DataModels::wiring_firing_unit> firing_units_list_view_;
    collection_view<DataModels::wiring_connection> wiring_connections_list_view_;
    collection_view<DataModels::wiring_connection> obsolete_wiring_connections_list_view_;
    collection_view<DataModels::pick_list_item> pick_list_view_;
    collection_view<DataModels::classification_weight> classification_weights_view_;
    collection_view<DataModels::mortar_pick_list_item> mortar_pick_list_view_;
    // One per view of deferred_views() while the page is hidden.
    std::array<refresh_deferral, 9> view_deferrals_;

    // Timeline.
    computer_fire_timer timeline_playback_timer_;
    double timeline_visible_from_ = 0.0;
    double timeline_visible_to_ = timeline_visible_seconds;
    double timeline_cursor_position_ = 0.0;
    bool timeline_playing_ = false;
    double timeline_visible_top_ = 0.0;
    double timeline_visible_height_ = timeline_visible_seconds;
    double script_length_ = 0.0;
    item_types timeline_auto_position_ignore_types_;
    PlacementSurface::surface_canvas timeline_placement_canvas_;
    std::unique_ptr<PlacementSurface::placement_surface> timeline_placement_surface_;
    std::shared_ptr<PlacementSurface::marker_placement_item> timeline_marker_position_item_;

    // Site plan.
    item_types site_plan_unselectable_types_;
    double site_plan_position_left_ = 0.0;
    double site_plan_position_top_ = 0.0;
    double site_plan_image_aspect_ratio_ = -1.0;
    PlacementSurface::surface_canvas site_plan_canvas_;
    std::unique_ptr<PlacementSurface::placement_surface> site_plan_placement_surface_;
    std::vector<std::shared_ptr<PlacementSurface::placement_item>> site_plan_placement_items_;

    // Printing.
    std::unique_ptr<print_helper> print_help_;
    std::string print_description_;

    double trajectory_wind_speed_ = 0.0;
    double trajectory_variance_ = 0.0;
    bool igniter_used_ignore_events_ = false;

    subscription script_cue_list_hook_;
    subscription cue_count_hook_;
    // Posted work and continuations hold it weakly and check it first; destroy ends it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<ui_timer> timeline_playback_ui_update_timer_;
    std::unique_ptr<ui_timer> picking_update_timer_;

    // Site-plan editing (script_page_site_plan_editing.cpp).
    completion<void> site_plan_add_text();
    completion<void> site_plan_add_rectangle();
    completion<void> site_plan_add_ellipse();
    completion<void> site_plan_add_line();
    completion<void> site_plan_add_image();
    completion<void> site_plan_edit_selected_items();
    completion<void> site_plan_edit_properties();
    // Shows the picture dialog with these values; the confirmed dialog, or none.
    completion<std::shared_ptr<image_placement_item_setup_dialog>> image_placement_item_choose_image(
        double left, double top, double width, double height, std::string tooltip_text, double z_order,
        bool interaction, std::optional<std::filesystem::path> image_file);
    std::optional<site_plan_item_edit> site_plan_item_edit_for(
        const std::shared_ptr<PlacementSurface::placement_item>& item) const;
    std::shared_ptr<PlacementSurface::graticule_placement_item> site_plan_graticule() const;
    // Site-plan z-order and clipboard (script_page_clipboard.cpp).
    using z_order_command = void (PlacementSurface::placement_surface::*)(const item_list&);
    void site_plan_z_order_change(z_order_command command);
    PlacementSurface::position_safety_group_list position_safety_groups_snapshot() const;
    void clipboard_cut_copy_site_plan(bool cut);
    bool site_plan_item_cut(const std::shared_ptr<PlacementSurface::placement_item>& item,
                            std::vector<std::string>& kept_positions);
    bool site_plan_position_paste(const PlacementSurface::clipboard_position& record);
    void site_plan_positions_in_use_show(const std::vector<std::string>& names);
    void clipboard_paste_site_plan();
    // Keys and the timeline's clipboard (script_page_keys.cpp, script_page_timeline_clipboard.cpp).
    void clipboard_key_pressed(page_key key);
    void clipboard_cut_copy_script(bool cut);
    completion<void> clipboard_paste_script();
    // The last width the site plan's panel was given, which the canvas follows.
    double site_plan_grid_width_ = 0.0;
    // Trajectory zones and the sequence visualiser.
    completion<void> site_plan_trajectory_show();
    std::shared_ptr<trajectory_zone_job> trajectory_job_make(const std::vector<std::shared_ptr<DataModels::position>>& selected);
    void trajectory_progress_show(std::size_t handled, std::size_t total);
    void trajectory_zones_draw(const trajectory_zone_job& job, const trajectory_zone_outcome& outcome);
    void trajectory_zone_add(const PlacementSurface::position_placement_item& marker, double radius,
                             PlacementSurface::trajectory_zone_types zone, std::string cause, double z_order);
    completion<void> trajectory_skipped_report(std::string content);
    void visualiser_stop();
    bool trajectory_running_ = false;
    std::shared_ptr<sequence_visualiser> open_visualiser_;

    // Grid sorting (script_page_sorting.cpp): the column each view is sorted by, as its grids
    // show it. The cues view starts on "cue_time" with no column marked.
    struct grid_sort {
        std::string column_tag;
        grid_sort_direction direction = grid_sort_direction::none;
    };
    grid_sort firing_units_sort_;
    grid_sort positions_sort_;
    grid_sort material_position_sort_;
    grid_sort mortar_pick_list_sort_;
    grid_sort classification_weights_sort_;
    grid_sort pick_list_sort_;
    grid_sort obsolete_wiring_connections_sort_;
    grid_sort wiring_connections_sort_;
    grid_sort materials_sort_;
    grid_sort cues_sort_;

    // Wiring and printing (script_page_wiring.cpp, script_page_printing.cpp,
    // script_page_print_callbacks.cpp).
    completion<void> wire_up_cues();
    completion<void> reset_wiring_confirmed();
    completion<void> print_report(print_helper_print_ids print_id);
    completion<void> print_labels(const script_page_label_command& command);
    completion<void> print_site_plan();
    std::shared_ptr<DataModels::merge_document_data> site_plan_merge_data() const;
    collection_view_base* report_view(print_helper_print_ids print_id);
    // The rows a label job prints: the grid's selection, in the order the grid shows its rows.
    template <class Row>
    std::vector<std::shared_ptr<Row>> selected_rows_of(std::string_view grid, const collection_view<Row>& shown) const;
    void start_report_pagination(print_helper_print_ids print_id);
    void print_job_completed(const print_helper* helper, print_helper_print_ids print_id, print_task_completion completion);
    script_page_print_job& print_job();
    void wire_up_failed(std::string message);

    std::shared_ptr<script_page_print_job> print_job_;
    // Never written after construction, so a completion on another thread may copy it.
    const std::weak_ptr<bool> alive_for_completions_ = alive_;
    // Sequences and positions (script_page_sequences.cpp, script_page_positions.cpp).
    // Sets the igniter radio buttons and the script's firing pulse from the pulse box; a box
    // that holds no pulse above 0 shows firing_pulse_err_image and keeps the last pulse.
    void igniter_used_radio_buttons_set();
    // Makes the sequence's cues; false, with the reason at sequence_positions_err_image, when it cannot.
    bool sequence_cues_generate(DataModels::sequence& s);
    void sequence_place_generated(const sequence_form_result& result, const std::shared_ptr<DataModels::sequence>& replaced,
                                  double top);
    void sequence_add_generated(const std::shared_ptr<DataModels::sequence>& s,
                                const std::shared_ptr<DataModels::sequence>& replaced, double top,
                                const std::vector<double>* cue_tops);
    void sequence_add_cues(const std::vector<std::shared_ptr<DataModels::cue>>& cues,
                           const std::vector<std::shared_ptr<DataModels::cue>>* replaced_cues,
                           const std::vector<double>* cue_tops);
    void sequence_add_item(const std::shared_ptr<DataModels::sequence>& s,
                           const std::shared_ptr<DataModels::sequence>& replaced, double top);
    void show_error_mark(std::string_view mark, const std::string& tooltip);
    // Gives a timeline item back to its pool.
    void timeline_item_return(const std::shared_ptr<PlacementSurface::placement_item>& item);
    // Timeline (script_page_timeline.cpp, script_page_audio.cpp, script_page_surface.cpp).
    // The show audio while it is on the timeline, or none.
    const audio_waveform* placed_audio() const
    {
        return timeline_waveform_ && waveform_placement_item_ ? timeline_waveform_.get() : nullptr;
    }
    void timeline_window_apply(const timeline_window& window);
    void script_length_calculate();
    void timeline_marker_place(double left);
    void timeline_view_as_apply();
    void audio_waveform_item_activate(double left, double top);
    void audio_load_cancel();
    completion<void> audio_file_choose_and_load();
    timeline_window visible_window() const { return {timeline_visible_from_, timeline_visible_to_}; }
    bool page_loaded_ = false;
    double original_timeline_marker_position_ = 0.0;
    timeline_coverage coverage_;
    std::shared_ptr<audio_waveform> timeline_waveform_;
    std::shared_ptr<PlacementSurface::audio_waveform_placement_item> waveform_placement_item_;
    std::optional<std::filesystem::path> audio_file_;
    std::unique_ptr<audio_player> audio_playback_;
    // Counts audio loads begun and cancelled: a decode that finds it moved on was overtaken.
    std::uint64_t audio_load_generation_ = 0;
    PlacementSurface::visibility timeline_sequences_visibility_ = PlacementSurface::visibility::visible;
    PlacementSurface::visibility timeline_cues_visibility_ = PlacementSurface::visibility::collapsed;

    // Pickers, pick lists and the position form (script_page_picking.cpp,
    // script_page_position_form.cpp).
    struct generated_guid {
        std::string part_number;
        std::string guid;
    };
    void sequence_positions_cue_part_number_selection_made();
    // The grid's selected position, or none.
    std::shared_ptr<DataModels::position> script_positions_grid_selected() const;
    // Adopts the sequences' position of that name, or makes one, with a marker on the site plan.
    bool script_position_add_new(const std::string& name, const std::string& wiring_group, double height,
                                 std::uint32_t mask);
    // The part number a hand-typed material's guid was made for, while it stays in the box.
    std::optional<generated_guid> part_number_generated_guid_;
    double pick_list_total_material_price_ = 0.0;
    // The position the grid selected since the last click on it, or none.
    std::shared_ptr<DataModels::position> script_positions_just_selected_;

    // Saving (script_page_load_save.cpp).
    completion<void> save_script();
    // The question before a save drops what the load could not restore.
    content_dialog_request load_losses_question() const;
    // The file commands (save and both exports) and the load run one at a time; their buttons are
    // off meanwhile.
    static const std::array<std::string_view, 3> file_work_buttons;
    class file_work_guard;
    void file_work_buttons_enable(bool enabled);
    // The script record of the page's state; also stores and announces the title.
    DataModels::script script_record();
    bool file_work_running_ = false;
    // Loading (script_page_load.cpp), in the order a load runs.
    using stored_script = std::shared_ptr<const DataModels::script>;
    void load_header(const DataModels::script& s, std::int32_t file_version);
    void load_show_date_time(const std::optional<std::string>& stored);
    completion<void> load_show_audio(stored_script s);
    void load_script_settings(const DataModels::script& s);
    void load_position_safety_groups(const DataModels::script& s);
    void load_positions(const DataModels::script& s);
    void load_sequences_and_wiring(const DataModels::script& s);
    void load_sequence(const DataModels::script_sequence& stored);
    completion<void> load_site_plan(stored_script s);
    completion<void> load_site_plan_picture(PlacementSurface::placement_item_state record, double site_width,
                                            double site_length);
    completion<void> load_losses_report();
    script_load_losses load_losses_;
    // The fire-file export (script_page_export.cpp).
    completion<void> save_firing_file();
    // Clears the error marks and marks a title unfit for a file name; true when it is fit.
    bool title_check_for_file();
    callback_awaiter<content_dialog_result> title_refused_dialog();
    // None when the cues and the current connections do not pair one to one.
    std::optional<DataModels::fire_file> fire_file_from_page() const;
    void firing_file_progress_show(bool active);
    // The timecode export (script_page_timecode_export.cpp).
    completion<void> save_timecode_file();
    completion<void> timecode_write_one_file(std::weak_ptr<bool> alive, std::string title, int frames_per_second,
                                             std::vector<wavefile_channel> channels);
    completion<void> timecode_write_per_channel(std::weak_ptr<bool> alive, std::string title, int frames_per_second,
                                                std::vector<wavefile_channel> channels);
    void timecode_progress_show(bool active);
    // Hides the ring and shows the failure.
    callback_awaiter<content_dialog_result> timecode_failed(std::string title, std::string message);
};

}  // namespace Skorvan
