// The page's handlers whose work is not built yet: each notes in the debug log that it was called
// and does nothing else. An area's handlers leave this file when the area is built.

#include "design/script_page.h"

#include <string>

namespace Skorvan {

void script_page::pending_handler(std::string_view handler) const
{
    dbg_log_.log(std::string(handler) + ": not built yet");
}

// Sequence editor.

void script_page::mortar_descriptive_angles_check_change(bool)
{
    pending_handler("mortar_descriptive_angles_check_change");
}

void script_page::sequence_position_remove_button_pressed()
{
    pending_handler("sequence_position_remove_button_pressed");
}

void script_page::sequence_position_add_button_pressed()
{
    pending_handler("sequence_position_add_button_pressed");
}

void script_page::material_remove_button_pressed()
{
    pending_handler("material_remove_button_pressed");
}

void script_page::material_filter_text_block_changed(const std::string&)
{
    pending_handler("material_filter_text_block_changed");
}

void script_page::material_add_button_pressed()
{
    pending_handler("material_add_button_pressed");
}

void script_page::sequence_positions_cue_classification_suggest_box_text_changed(const std::string&)
{
    pending_handler("sequence_positions_cue_classification_suggest_box_text_changed");
}

void script_page::sequence_positions_cue_type_suggest_box_text_changed(const std::string&)
{
    pending_handler("sequence_positions_cue_type_suggest_box_text_changed");
}

void script_page::sequence_positions_cue_part_number_suggest_box_text_changed(const std::string&)
{
    pending_handler("sequence_positions_cue_part_number_suggest_box_text_changed");
}

void script_page::sequence_positions_cue_part_number_suggest_box_suggestion_chosen(const std::string&)
{
    pending_handler("sequence_positions_cue_part_number_suggest_box_suggestion_chosen");
}

void script_page::sequence_positions_cue_part_number_suggest_box_key_up(page_key)
{
    pending_handler("sequence_positions_cue_part_number_suggest_box_key_up");
}

void script_page::sequence_positions_cue_part_number_suggest_box_lost_focus()
{
    pending_handler("sequence_positions_cue_part_number_suggest_box_lost_focus");
}

void script_page::sequence_positions_cue_part_number_material_select_button_pressed()
{
    pending_handler("sequence_positions_cue_part_number_material_select_button_pressed");
}

void script_page::sequence_positions_cue_position_suggest_box_text_changed(const std::string&)
{
    pending_handler("sequence_positions_cue_position_suggest_box_text_changed");
}

void script_page::script_positions_grid_view_selection_clicked(std::size_t)
{
    pending_handler("script_positions_grid_view_selection_clicked");
}

void script_page::script_positions_grid_view_selection_changed(const std::vector<std::size_t>&)
{
    pending_handler("script_positions_grid_view_selection_changed");
}

void script_page::script_position_add_change_button_pressed()
{
    pending_handler("script_position_add_change_button_pressed");
}

void script_page::script_position_remove_button_pressed()
{
    pending_handler("script_position_remove_button_pressed");
}

void script_page::script_position_wiring_group_suggest_box_changed(const std::string&)
{
    pending_handler("script_position_wiring_group_suggest_box_changed");
}

void script_page::safety_group_grid_view_selection_changed(const std::vector<std::size_t>&)
{
    pending_handler("safety_group_grid_view_selection_changed");
}

void script_page::save_safety_group_pressed()
{
    pending_handler("save_safety_group_pressed");
}


// Timeline.

void script_page::timeline_view_all_pressed()
{
    pending_handler("timeline_view_all_pressed");
}

void script_page::timeline_zoom_marker_pressed()
{
    pending_handler("timeline_zoom_marker_pressed");
}

void script_page::timeline_zoom_cursor_pressed()
{
    pending_handler("timeline_zoom_cursor_pressed");
}

void script_page::timeline_scroll_left_button_pressed()
{
    pending_handler("timeline_scroll_left_button_pressed");
}

void script_page::timeline_scroll_right_button_pressed()
{
    pending_handler("timeline_scroll_right_button_pressed");
}

void script_page::timeline_visible_range_apply_pressed()
{
    pending_handler("timeline_visible_range_apply_pressed");
}

void script_page::timeline_view_as_toggle_button_pressed()
{
    pending_handler("timeline_view_as_toggle_button_pressed");
}

void script_page::timeline_audio_interaction_allowed_toggle_button_pressed()
{
    pending_handler("timeline_audio_interaction_allowed_toggle_button_pressed");
}

void script_page::timeline_play_button_pressed()
{
    pending_handler("timeline_play_button_pressed");
}

void script_page::timeline_pause_button_pressed()
{
    pending_handler("timeline_pause_button_pressed");
}

void script_page::timeline_stop_button_pressed()
{
    pending_handler("timeline_stop_button_pressed");
}

void script_page::audio_file_choose_pressed()
{
    pending_handler("audio_file_choose_pressed");
}

void script_page::audio_file_remove_pressed()
{
    pending_handler("audio_file_remove_pressed");
}


// Site-plan editing.

bool script_page::page_key_down(page_key_event)
{
    pending_handler("page_key_down");
    return false;
}

void script_page::site_plan_properties_pressed()
{
    pending_handler("site_plan_properties_pressed");
}

void script_page::site_plan_edit_item_pressed()
{
    pending_handler("site_plan_edit_item_pressed");
}

void script_page::site_plan_add_text_pressed()
{
    pending_handler("site_plan_add_text_pressed");
}

void script_page::site_plan_add_rectangle_pressed()
{
    pending_handler("site_plan_add_rectangle_pressed");
}

void script_page::site_plan_add_ellipse_pressed()
{
    pending_handler("site_plan_add_ellipse_pressed");
}

void script_page::site_plan_add_line_pressed()
{
    pending_handler("site_plan_add_line_pressed");
}

void script_page::site_plan_add_image_pressed()
{
    pending_handler("site_plan_add_image_pressed");
}

void script_page::site_plan_delete_item_pressed()
{
    pending_handler("site_plan_delete_item_pressed");
}

void script_page::site_plan_copy_item_pressed()
{
    pending_handler("site_plan_copy_item_pressed");
}

void script_page::site_plan_paste_item_pressed()
{
    pending_handler("site_plan_paste_item_pressed");
}

void script_page::site_plan_z_bottom_pressed()
{
    pending_handler("site_plan_z_bottom_pressed");
}

void script_page::site_plan_z_top_pressed()
{
    pending_handler("site_plan_z_top_pressed");
}

void script_page::site_plan_z_down_pressed()
{
    pending_handler("site_plan_z_down_pressed");
}

void script_page::site_plan_z_up_pressed()
{
    pending_handler("site_plan_z_up_pressed");
}


// Wiring and printing.

void script_page::firing_units_report_button_pressed()
{
    pending_handler("firing_units_report_button_pressed");
}

void script_page::firing_unit_labels_button_pressed()
{
    pending_handler("firing_unit_labels_button_pressed");
}

void script_page::position_labels_button_pressed()
{
    pending_handler("position_labels_button_pressed");
}

void script_page::material_position_report_button_pressed()
{
    pending_handler("material_position_report_button_pressed");
}

void script_page::material_position_labels_button_pressed()
{
    pending_handler("material_position_labels_button_pressed");
}

void script_page::mortar_pick_list_report_button_pressed()
{
    pending_handler("mortar_pick_list_report_button_pressed");
}

void script_page::classification_weights_report_button_pressed()
{
    pending_handler("classification_weights_report_button_pressed");
}

void script_page::pick_list_report_button_pressed()
{
    pending_handler("pick_list_report_button_pressed");
}

void script_page::obsolete_wiring_report_button_pressed()
{
    pending_handler("obsolete_wiring_report_button_pressed");
}

void script_page::wiring_report_button_pressed()
{
    pending_handler("wiring_report_button_pressed");
}

void script_page::wiring_labels_button_pressed()
{
    pending_handler("wiring_labels_button_pressed");
}

void script_page::descriptive_angles_check_change(bool)
{
    pending_handler("descriptive_angles_check_change");
}

void script_page::wire_up_cues_button_pressed()
{
    pending_handler("wire_up_cues_button_pressed");
}

void script_page::reset_wiring_button_pressed()
{
    pending_handler("reset_wiring_button_pressed");
}

void script_page::print_cues_list_button_pressed()
{
    pending_handler("print_cues_list_button_pressed");
}

void script_page::site_plan_print_pressed()
{
    pending_handler("site_plan_print_pressed");
}


// Loading, saving and export.

void script_page::save_firing_file_button_pressed()
{
    pending_handler("save_firing_file_button_pressed");
}

void script_page::save_timecode_file_button_pressed()
{
    pending_handler("save_timecode_file_button_pressed");
}

void script_page::save_script_pressed()
{
    pending_handler("save_script_pressed");
}

}  // namespace Skorvan
