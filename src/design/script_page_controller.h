#pragma once

// What the script page's controls ask of the page: one operation per hooked event, named after the
// page's handler, with what the event carries (a sorting column's tag, a key, the selected rows,
// the typed text). The view hooks each control to its operation (hook_up); the page implements
// them. Everything is called on the UI thread.

#include "platform/completion.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// The keys the page's own handlers tell apart; any other key is `other`.
enum class page_key { other, enter, escape, x, c, v };

struct page_key_event {
    page_key key = page_key::other;
    bool control = false;
};

class script_page_controller {
public:
    virtual ~script_page_controller() = default;

    // The page itself.
    // True when the page used the key; the view then stops it.
    virtual bool page_key_down(page_key_event key) = 0;
    virtual void page_is_loaded() = 0;

    // The wiring and reports tabs.
    virtual void firing_units_grid_sorting(std::string_view column_tag) = 0;
    virtual void firing_units_report_button_pressed() = 0;
    virtual void firing_unit_labels_button_pressed() = 0;
    virtual void positions_data_grid_sorting(std::string_view column_tag) = 0;
    virtual void position_labels_button_pressed() = 0;
    virtual void material_position_grid_sorting(std::string_view column_tag) = 0;
    virtual void material_position_report_button_pressed() = 0;
    virtual void material_position_labels_button_pressed() = 0;
    virtual void mortar_pick_list_grid_sorting(std::string_view column_tag) = 0;
    virtual void mortar_pick_list_report_button_pressed() = 0;
    virtual void mortar_descriptive_angles_check_change(bool checked) = 0;
    virtual void classification_weights_report_button_pressed() = 0;
    virtual void classification_weights_grid_sorting(std::string_view column_tag) = 0;
    virtual void pick_list_grid_sorting(std::string_view column_tag) = 0;
    virtual void pick_list_report_button_pressed() = 0;
    virtual void obsolete_wiring_connections_grid_sorting(std::string_view column_tag) = 0;
    virtual void obsolete_wiring_report_button_pressed() = 0;
    virtual void wiring_connections_grid_sorting(std::string_view column_tag) = 0;
    virtual void wiring_report_button_pressed() = 0;
    virtual void wiring_labels_button_pressed() = 0;
    virtual void descriptive_angles_check_change(bool checked) = 0;
    virtual void wire_up_cues_button_pressed() = 0;
    virtual void reset_wiring_button_pressed() = 0;
    virtual void save_firing_file_button_pressed() = 0;
    virtual void print_cues_list_button_pressed() = 0;
    virtual void save_timecode_file_button_pressed() = 0;

    // The site plan's toolbar.
    virtual void site_plan_properties_pressed() = 0;
    virtual void site_plan_edit_item_pressed() = 0;
    virtual void site_plan_print_pressed() = 0;
    virtual void site_plan_trajectory_show_pressed() = 0;
    virtual void site_plan_trajectory_remove_pressed() = 0;
    virtual void site_plan_add_text_pressed() = 0;
    virtual void site_plan_add_rectangle_pressed() = 0;
    virtual void site_plan_add_ellipse_pressed() = 0;
    virtual void site_plan_add_line_pressed() = 0;
    virtual void site_plan_add_image_pressed() = 0;
    virtual void site_plan_delete_item_pressed() = 0;
    virtual void site_plan_copy_item_pressed() = 0;
    virtual void site_plan_paste_item_pressed() = 0;
    virtual void site_plan_z_bottom_pressed() = 0;
    virtual void site_plan_z_top_pressed() = 0;
    virtual void site_plan_z_down_pressed() = 0;
    virtual void site_plan_z_up_pressed() = 0;

    // The timeline, the show audio and the firing options.
    virtual void timeline_view_all_pressed() = 0;
    virtual void timeline_zoom_marker_pressed() = 0;
    virtual void timeline_zoom_cursor_pressed() = 0;
    virtual void timeline_scroll_left_button_pressed() = 0;
    virtual void timeline_scroll_right_button_pressed() = 0;
    virtual void timeline_visible_range_apply_pressed() = 0;
    virtual void timeline_view_as_toggle_button_pressed() = 0;
    virtual void timeline_audio_interaction_allowed_toggle_button_pressed() = 0;
    virtual void timeline_play_button_pressed() = 0;
    virtual void timeline_pause_button_pressed() = 0;
    virtual void timeline_stop_button_pressed() = 0;
    virtual void igniter_used_radio_checked(std::string_view tag) = 0;
    virtual void firing_pulse_textbox_changed() = 0;
    virtual void audio_file_choose_pressed() = 0;
    virtual void audio_file_remove_pressed() = 0;

    // What the sequence being edited fires, and where.
    virtual void sequence_position_remove_button_pressed() = 0;
    virtual void sequence_position_add_button_pressed() = 0;
    virtual void material_remove_button_pressed() = 0;
    virtual void materials_data_grid_sorting(std::string_view column_tag) = 0;
    virtual void material_filter_text_block_changed(const std::string& text) = 0;
    virtual void material_add_button_pressed() = 0;

    // The single cue's material fields. Suggestion boxes report what the user typed, not what the page wrote.
    virtual void sequence_positions_cue_classification_suggest_box_text_changed(const std::string& text) = 0;
    virtual void sequence_positions_cue_classification_suggest_box_query_submitted(const std::string& query) = 0;
    virtual void sequence_positions_cue_classification_suggest_box_suggestion_chosen(const std::string& suggestion) = 0;
    virtual void sequence_positions_cue_type_suggest_box_text_changed(const std::string& text) = 0;
    virtual void sequence_positions_cue_type_suggest_box_query_submitted(const std::string& query) = 0;
    virtual void sequence_positions_cue_type_suggest_box_suggestion_chosen(const std::string& suggestion) = 0;
    virtual void sequence_positions_cue_part_number_suggest_box_text_changed(const std::string& text) = 0;
    virtual void sequence_positions_cue_part_number_suggest_box_query_submitted(const std::string& query) = 0;
    virtual void sequence_positions_cue_part_number_suggest_box_suggestion_chosen(const std::string& suggestion) = 0;
    virtual void sequence_positions_cue_part_number_suggest_box_key_up(page_key key) = 0;
    virtual void sequence_positions_cue_part_number_suggest_box_lost_focus() = 0;
    virtual void sequence_positions_cue_part_number_material_select_button_pressed() = 0;
    virtual void sequence_positions_cue_position_suggest_box_text_changed(const std::string& text) = 0;
    virtual void sequence_positions_cue_position_suggest_box_query_submitted(const std::string& query) = 0;
    virtual void sequence_positions_cue_position_suggest_box_suggestion_chosen(const std::string& suggestion) = 0;

    // The sequence's function and number.
    virtual void sequence_positions_function_checked(std::string_view element) = 0;
    virtual void sequence_new_number_pressed() = 0;
    virtual void sequence_apply_pressed() = 0;
    virtual void sequence_remove_number_pressed() = 0;
    virtual void sequence_visualise_pressed() = 0;

    // The cues grid.
    virtual void cues_data_grid_sorting(std::string_view column_tag) = 0;
    virtual void cues_data_grid_selection_changed(const std::vector<std::size_t>& selected_rows) = 0;

    // The script's positions and safety groups.
    virtual void script_positions_grid_view_selection_clicked(std::size_t row) = 0;
    virtual void script_positions_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) = 0;
    virtual void script_position_add_change_button_pressed() = 0;
    virtual void script_position_remove_button_pressed() = 0;
    virtual void script_position_wiring_group_suggest_box_changed(const std::string& text) = 0;
    virtual void script_position_wiring_group_suggest_box_query_submitted(const std::string& query) = 0;
    virtual void script_position_wiring_group_suggest_box_suggestion_chosen(const std::string& suggestion) = 0;
    virtual void safety_group_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) = 0;
    virtual void save_safety_group_pressed() = 0;

    // The script's header.
    virtual void script_title_text_block_changed(const std::string& text) = 0;
    virtual void save_script_pressed() = 0;
    virtual completion<void> close_script_pressed() = 0;
    // The user edited a field of the header (title, client, location, date, time, adaptive firing).
    virtual void script_header_edited(std::string_view element) = 0;

    // The two surfaces' widgets were resized.
    virtual void site_plan_grid_size_changed(double width, double height) = 0;
    virtual void timeline_placement_grid_size_changed(double width, double height) = 0;
};

}  // namespace Skorvan
