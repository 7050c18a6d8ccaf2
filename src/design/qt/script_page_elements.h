/*
 * Gathers raw pointers to one script page's widgets in a plain struct, so that the code building
 * the widgets and the code connecting them share a single typed table. The fields are assigned
 * first, then the struct goes by const reference to hook_up, which dereferences the controls it
 * connects without a null check. Those fields therefore have to be filled, and the widgets' object
 * names and completers set, before that call. The struct deletes nothing, and a copy of it points
 * to the same widgets.
 */
#pragma once

// Every element of a script page the page code or a hook reaches, one pointer per element, typed
// with the widget that stands for its control, in the order the page builds them. The view fills
// it as it builds its sections; hook_up reads it. The page's own names are the field names; the
// timeline's unnamed buttons and the cue count carry names of their own so tests can reach them.
// The widgets belong to the view; the pointers stay valid as long as it lives.

class QCheckBox;
// Forward declarations are enough here because the struct holds only pointers. Converting one to
// its base, such as QPushButton* to the QAbstractButton* that hooks::click takes, needs the full
// class, which script_page_hook_up.cpp gets from its own includes.
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class QWidget;

namespace Skorvan {

class qt_print_canvas;
class script_data_grid;
class script_tile_view;

namespace PlacementSurface {
class placement_surface_widget;
}

// The initialisers make an unassigned field null instead of indeterminate. That does not make a
// connected control optional: hook_up dereferences it while connecting, for instance to read its
// object name, so a gap goes wrong there and not at the first click.
struct script_page_elements {
    using placement_surface_widget = PlacementSurface::placement_surface_widget;

    // The page.
    QWidget* page = nullptr;
    qt_print_canvas* printing_canvas = nullptr;

    // Pivots.
    QTabWidget* script_pivot = nullptr;
    QTabWidget* wiring_and_reports_pivot = nullptr;

    // Wiring and reports.
    script_data_grid* firing_units_data_grid = nullptr;
    QPushButton* firing_units_report_button = nullptr;
    QPushButton* firing_unit_labels_button = nullptr;
    // Header clicks here go to positions_data_grid_sorting, the handler that positions_data_grid
    // uses as well. It receives the column's tag but not the grid, so the tags of both grids have
    // to make sense to that one handler.
    script_data_grid* positions_print_data_grid = nullptr;
    QPushButton* position_labels_button = nullptr;
    QLineEdit* position_labels_quantity_per_text_block = nullptr;
    // hook_up attaches nothing to the QLabel and QProgressBar fields, so adding one of those needs
    // no matching line there, while a new button or grid does.
    QLabel* position_labels_quantity_per_err_image = nullptr;
    script_data_grid* material_position_data_grid = nullptr;
    QPushButton* material_position_report_button = nullptr;
    QPushButton* material_position_labels_button = nullptr;
    script_data_grid* mortar_pick_list_data_grid = nullptr;
    QPushButton* mortar_pick_list_report_button = nullptr;
    // Reported with its new state when the user clicks it. A setChecked call from code does not
    // reach the controller, so such code cannot count on the handler to follow.
    QCheckBox* mortar_descriptive_angles_checkbox = nullptr;
    QPushButton* classification_weights_report_button = nullptr;
    script_data_grid* classification_weights_data_grid = nullptr;
    script_data_grid* pick_list_data_grid = nullptr;
    QPushButton* pick_list_report_button = nullptr;
    QLabel* pick_list_total_material_price_text_block = nullptr;
    script_data_grid* obsolete_wiring_connections_data_grid = nullptr;
    QPushButton* obsolete_wiring_report_button = nullptr;
    script_data_grid* wiring_connections_data_grid = nullptr;
    QPushButton* wiring_report_button = nullptr;
    QPushButton* wiring_labels_button = nullptr;
    // Reported apart from the mortar box above: this one calls descriptive_angles_check_change,
    // the other mortar_descriptive_angles_check_change.
    QCheckBox* wiring_descriptive_angles_checkbox = nullptr;
    QPushButton* wire_up_cues_button = nullptr;
    QPushButton* reset_wiring_button = nullptr;
    QPushButton* save_firing_file_button = nullptr;
    QPushButton* print_cues_list_button = nullptr;
    QProgressBar* firing_file_save_progress = nullptr;
    QProgressBar* timecode_file_save_progress = nullptr;
    QPushButton* save_timecode_file_button = nullptr;

    // Site plan.
    QWidget* site_plan_grid = nullptr;
    // Its resized member holds a single callable, which hook_up assigns. Assigning another one
    // later would cut off site_plan_grid_size_changed.
    placement_surface_widget* site_plan_canvas = nullptr;
    QPushButton* site_plan_properties_button = nullptr;
    QPushButton* site_plan_edit_item = nullptr;
    QPushButton* site_plan_print_button = nullptr;
    QPushButton* site_plan_trajectory_show = nullptr;
    QLabel* trajectory_progress = nullptr;
    QPushButton* site_plan_trajectory_remove = nullptr;
    QPushButton* site_plan_add_text_button = nullptr;
    QPushButton* site_plan_add_rectangle_button = nullptr;
    QPushButton* site_plan_add_ellipse_button = nullptr;
    QPushButton* site_plan_add_line_button = nullptr;
    QPushButton* site_plan_add_image_button = nullptr;
    // The handlers of the delete, copy, paste and z buttons take no argument, so the item they act
    // on has to come from state the controller can reach and not from the click.
    QPushButton* site_plan_delete_item = nullptr;
    QPushButton* site_plan_copy_item = nullptr;
    QPushButton* site_plan_paste_item = nullptr;
    QPushButton* site_plan_z_bottom = nullptr;
    QPushButton* site_plan_z_top = nullptr;
    QPushButton* site_plan_z_down = nullptr;
    QPushButton* site_plan_z_up = nullptr;

    // Timeline, audio and firing options.
    QWidget* timeline_grid = nullptr;
    QWidget* coverage_grid = nullptr;
    QWidget* timeline_placement_grid = nullptr;
    // Reports its size the same way as site_plan_canvas, through one assigned resized callable,
    // but under the name timeline_placement_grid.
    placement_surface_widget* timeline_placement_canvas = nullptr;
    QPushButton* timeline_view_all_button = nullptr;
    QPushButton* timeline_zoom_marker_button = nullptr;
    QPushButton* timeline_zoom_cursor_button = nullptr;
    // A QToolButton is connected exactly like a QPushButton, since hooks::click works on their
    // common base QAbstractButton. Changing a button's type therefore leaves its hook-up line as
    // it is.
    QToolButton* timeline_scroll_left_button = nullptr;
    QToolButton* timeline_scroll_right_button = nullptr;
    // Neither end of the range is watched while it is typed. Only a click on
    // timeline_visible_range_apply_button reaches the controller, so both ends can be edited
    // before they are applied together.
    QLineEdit* timeline_visible_from_textbox = nullptr;
    QLineEdit* timeline_visible_to_textbox = nullptr;
    QLabel* timeline_range_err_image = nullptr;
    QPushButton* timeline_visible_range_apply_button = nullptr;
    QLabel* timeline_length = nullptr;
    QLabel* timeline_marker_time = nullptr;
    QLabel* timeline_cursor = nullptr;
    QLabel* audio_cue_in_text = nullptr;
    // Connected as a plain click, as is the audio interaction toggle below, so the handler is not
    // told whether the button is now down or up and has to find that out for itself.
    QToolButton* timeline_view_as_toggle_button = nullptr;
    QToolButton* timeline_audio_interaction_allowed_toggle_button = nullptr;
    QToolButton* script_configure_button = nullptr;
    QPushButton* timeline_play_button = nullptr;
    QPushButton* timeline_pause_button = nullptr;
    QPushButton* timeline_stop_button = nullptr;
    // Has no handler of its own: a click calls script_header_edited with this box's object name,
    // so the name is an argument the controller receives and not just a label.
    QCheckBox* adaptive_firing_checkbox = nullptr;
    // Each igniter radio sends a fixed word when it becomes checked, "ematch" here and "talon" for
    // the next one. The object name serves only as the exception boundary's label, so renaming the
    // widget leaves the word unchanged.
    QRadioButton* igniter_used_ematch_radio_button = nullptr;
    QRadioButton* igniter_used_talon_radio_button = nullptr;
    // Reported once editing ends. Typing 250 leads to one call after the last digit, not to one
    // each for 2, 25 and 250.
    QLineEdit* firing_pulse_textbox = nullptr;
    QLabel* firing_pulse_err_image = nullptr;
    QPushButton* audio_file_choose = nullptr;
    QPushButton* audio_file_remove = nullptr;
    QLabel* audio_duration_text = nullptr;
    QProgressBar* audio_load_progress = nullptr;
    QLabel* ff_id_text_block = nullptr;

    // Sequence step functions.
    QWidget* sequence_positions_function_stack = nullptr;
    QWidget* sequence_pause_point_program_function_stack = nullptr;
    QWidget* sequence_cue_program_function_stack = nullptr;
    QWidget* sequence_full_program_function_stack = nullptr;
    // The prefixes sequence_position_ and sequence_positions_ stand for different widgets. Many
    // fields differ only in that letter and share a type, such as
    // sequence_position_angle_step_textbox and sequence_positions_angle_step_textbox, so the
    // compiler accepts either in the other's place.
    QLineEdit* sequence_position_material_duplicate_textbox = nullptr;
    QLabel* sequence_position_material_duplicate_err_image = nullptr;
    QLineEdit* sequence_position_angle_step_textbox = nullptr;
    QLabel* sequence_position_angle_step_err_image = nullptr;
    QLineEdit* sequence_position_angle_step_accel_textbox = nullptr;
    QLabel* sequence_position_angle_step_accel_err_image = nullptr;
    QCheckBox* sequence_position_angle_cycle_reset_checkbox = nullptr;
    QLineEdit* sequence_position_time_step_textbox = nullptr;
    QLabel* sequence_position_time_step_err_image = nullptr;
    QLineEdit* sequence_position_time_step_accel_textbox = nullptr;
    QLabel* sequence_position_time_step_accel_err_image = nullptr;
    QCheckBox* sequence_position_time_cycle_reset_checkbox = nullptr;
    QLineEdit* sequence_position_steps_textbox = nullptr;
    QLabel* sequence_position_steps_err_image = nullptr;
    QRadioButton* sequence_position_function_loop = nullptr;
    QRadioButton* sequence_position_function_z = nullptr;
    QRadioButton* sequence_position_function_win = nullptr;
    QRadioButton* sequence_position_function_wout = nullptr;
    QLineEdit* sequence_positions_material_count_textbox = nullptr;
    QLabel* sequence_positions_material_count_err_image = nullptr;
    QLineEdit* sequence_positions_material_offset_textbox = nullptr;
    QLabel* sequence_positions_material_offset_err_image = nullptr;
    QLineEdit* sequence_positions_material_step_textbox = nullptr;
    QLabel* sequence_positions_material_step_err_image = nullptr;
    QLineEdit* sequence_positions_initial_angle_textbox = nullptr;
    QLabel* sequence_positions_initial_angle_err_image = nullptr;
    QLineEdit* sequence_positions_angle_step_textbox = nullptr;
    QLabel* sequence_positions_angle_step_err_image = nullptr;
    QLineEdit* sequence_positions_angle_step_accel_textbox = nullptr;
    QLabel* sequence_positions_angle_step_accel_err_image = nullptr;
    QCheckBox* sequence_positions_angle_cycle_reset_checkbox = nullptr;
    QLineEdit* sequence_positions_initial_time_textbox = nullptr;
    QLabel* sequence_positions_initial_time_err_image = nullptr;
    QLineEdit* sequence_positions_time_step_textbox = nullptr;
    QLabel* sequence_positions_time_step_err_image = nullptr;
    QLineEdit* sequence_positions_time_step_accel_textbox = nullptr;
    QLabel* sequence_positions_time_step_accel_err_image = nullptr;
    QCheckBox* sequence_positions_time_cycle_reset_checkbox = nullptr;
    QLineEdit* sequence_positions_steps_textbox = nullptr;
    QLabel* sequence_positions_steps_err_image = nullptr;
    QLabel* sequence_positions_err_image = nullptr;

    // Sequence positions and materials.
    script_tile_view* sequence_position_selection_grid_view = nullptr;
    QPushButton* sequence_position_remove_button = nullptr;
    QPushButton* sequence_position_add_button = nullptr;
    script_data_grid* positions_data_grid = nullptr;
    QLabel* sequence_material_err_image = nullptr;
    script_tile_view* material_selection_grid_view = nullptr;
    QPushButton* material_remove_button = nullptr;
    // Shares materials_data_grid_sorting with sequence_positions_cue_materials_data_grid. As only
    // the tag is passed, the handler cannot tell which of the two headers was clicked.
    script_data_grid* materials_data_grid = nullptr;
    // Reports each change of its text, including one made by setText, so clearing the filter from
    // code also calls the handler.
    QLineEdit* material_filter_text_block = nullptr;
    QPushButton* material_add_button = nullptr;

    // Cue material fields.
    QWidget* sequence_positions_cue_material_item_fields_stack = nullptr;
    script_tile_view* sequence_positions_cue_safety_group_grid_view = nullptr;
    // Needs a QCompleter attached before hook_up runs, as do the type, part number, position and
    // wiring group boxes. The connection is made to that completer object, so a completer swapped
    // in later would no longer report the chosen suggestion.
    QLineEdit* sequence_positions_cue_classification_suggest_box = nullptr;
    QLabel* sequence_positions_cue_classification_err_image = nullptr;
    QLineEdit* sequence_positions_cue_type_suggest_box = nullptr;
    QLabel* sequence_positions_cue_type_err_image = nullptr;
    QLineEdit* sequence_positions_cue_calibre_textbox = nullptr;
    QLabel* sequence_positions_cue_calibre_err_image = nullptr;
    QLineEdit* sequence_positions_cue_mortar_count_textbox = nullptr;
    QLabel* sequence_positions_cue_mortar_count_err_image = nullptr;
    QLineEdit* sequence_positions_cue_lift_time_textbox = nullptr;
    QLabel* sequence_positions_cue_lift_time_err_image = nullptr;
    QLineEdit* sequence_positions_cue_duration_textbox = nullptr;
    QLabel* sequence_positions_cue_duration_err_image = nullptr;
    QLineEdit* sequence_positions_cue_description_textbox = nullptr;
    QLabel* sequence_positions_cue_description_err_image = nullptr;
    QLineEdit* sequence_positions_cue_angle_textbox = nullptr;
    QLabel* sequence_positions_cue_angle_err_image = nullptr;
    QLineEdit* sequence_positions_cue_time_textbox = nullptr;
    QLabel* sequence_positions_cue_time_err_image = nullptr;
    // Besides the three calls that every suggestion box makes, this one also reports key releases
    // and the loss of focus, through a second event hook.
    QLineEdit* sequence_positions_cue_part_number_suggest_box = nullptr;
    QLabel* sequence_positions_cue_part_number_err_image = nullptr;
    QLineEdit* sequence_positions_cue_guid_text_block = nullptr;
    script_data_grid* sequence_positions_cue_materials_data_grid = nullptr;
    QPushButton* sequence_positions_cue_part_number_material_select_button = nullptr;
    QLineEdit* sequence_positions_cue_position_suggest_box = nullptr;
    QLabel* sequence_positions_cue_position_err_image = nullptr;
    QLineEdit* sequence_positions_pause_point_time_textbox = nullptr;
    QLabel* sequence_positions_pause_point_time_err_image = nullptr;

    // Sequence function and numbering.
    QRadioButton* sequence_positions_function_loop = nullptr;
    QRadioButton* sequence_positions_function_z = nullptr;
    QRadioButton* sequence_positions_function_win = nullptr;
    QRadioButton* sequence_positions_function_wout = nullptr;
    QRadioButton* sequence_positions_function_pause_point = nullptr;
    QRadioButton* sequence_positions_function_cue = nullptr;
    QLineEdit* sequence_hint_textbox = nullptr;
    QPushButton* sequence_new_number_button = nullptr;
    QPushButton* sequence_apply_button = nullptr;
    QLineEdit* sequence_number_textbox = nullptr;
    QLabel* sequence_number_err_image = nullptr;
    QPushButton* sequence_remove_number_button = nullptr;
    QPushButton* sequence_visualise_button = nullptr;

    // Cues.
    script_data_grid* cues_data_grid = nullptr;
    QLabel* cue_count_text_block = nullptr;

    // Script positions and safety groups.
    script_tile_view* position_safety_group_grid_view = nullptr;
    // The controller gets zero-based row numbers from this view, so the order of the model's rows
    // has to agree with whatever the controller indexes by them.
    script_tile_view* script_positions_group_grid_view = nullptr;
    QPushButton* script_position_add_change_button = nullptr;
    QPushButton* script_position_remove_button = nullptr;
    QLineEdit* script_position_height_text_block = nullptr;
    QLabel* script_position_height_err_image = nullptr;
    QLineEdit* script_position_wiring_group_suggest_box = nullptr;
    QLabel* script_position_wiring_group_err_image = nullptr;
    QLineEdit* script_position_name_text_block = nullptr;
    QLabel* script_position_name_err_image = nullptr;
    script_tile_view* safety_group_grid_view = nullptr;
    QPushButton* save_safety_group = nullptr;
    QLineEdit* safety_group_name_text_block = nullptr;
    QLabel* safety_group_name_err_image = nullptr;
    QLineEdit* safety_group_number_text_block = nullptr;
    QLabel* safety_group_number_err_image = nullptr;

    // Script header.
    QDateEdit* show_date_picker = nullptr;
    QTimeEdit* show_time_picker = nullptr;
    QLineEdit* client_text_block = nullptr;
    QLabel* client_err_image = nullptr;
    QLineEdit* location_text_block = nullptr;
    QLabel* location_err_image = nullptr;
    QLineEdit* script_title_text_block = nullptr;
    QLabel* script_title_err_image = nullptr;
    QPushButton* save_script = nullptr;
    QPushButton* close_script = nullptr;
};

}  // namespace Skorvan
