/*
 * Writes every operation of the script page into one list, as the name of the method and its
 * argument turned into text. The overrides do no page work: each passes its own name to a single
 * private helper, and small formatting functions turn rows, keys and sizes into text first.
 * Because all operations share the list, a test can check their order across different controls as
 * well as their arguments. Only two overrides give an answer, the key handler and the one that
 * closes the script.
 */
#pragma once

// A script page controller that writes down each operation the controls reach, with its argument
// as text: a column tag, a flag as "true"/"false", rows as "0,2", a typed text, a key as
// "ctrl+c", a size as "640x480". Tests hook the real view to it and compare the record.
//
//     recording_script_page_controller recorder;
//     script_page_view view(page, recorder, log);
//     view.elements().wire_up_cues_button->click();
//     EXPECT_EQ(recorder.calls, (std::vector<controller_call>{{"wire_up_cues_button_pressed", ""}}));

#include "design/script_page_controller.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::testing {

// Plain text on both sides, so an expected call can be written as a pair of strings whatever type
// the argument had.
struct controller_call {
    std::string handler;
    std::string argument;
    // Compares both strings exactly, which also lets whole vectors of calls be compared, order and
    // length included.
    friend bool operator==(const controller_call&, const controller_call&) = default;
    // Lets GoogleTest print a call readably when a comparison fails, for example
    // cues_data_grid_selection_changed(0,2).
    friend std::ostream& operator<<(std::ostream& out, const controller_call& call)
    {
        return out << call.handler << "(" << call.argument << ")";
    }
};

// The names given to the helper are literals that match the methods. Renaming a method does not
// change its literal, and tests compare against the literal.
class recording_script_page_controller final : public script_page_controller {
public:
    // Oldest first, and never cleared here. Operations triggered while a view is being set up land
    // in it too, so a test interested in later ones clears it itself.
    std::vector<controller_call> calls;
    // What page_key_down answers: whether the page used the key.
    bool use_keys = false;

    bool page_key_down(page_key_event key) override
    {
        // The key is written down whatever the answer will be, so a key the page declines still
        // appears in the list.
        record("page_key_down", key_text(key));
        return use_keys;
    }
    // Operations without an argument record an empty string, so an expected entry has "" as its
    // second part.
    void page_is_loaded() override { record("page_is_loaded", ""); }
    void firing_units_grid_sorting(std::string_view column_tag) override
    {
        // The tag is copied because a string_view owns nothing, while the record has to outlast
        // the call.
        record("firing_units_grid_sorting", std::string(column_tag));
    }
    void firing_units_report_button_pressed() override { record("firing_units_report_button_pressed", ""); }
    void firing_unit_labels_button_pressed() override { record("firing_unit_labels_button_pressed", ""); }
    void positions_data_grid_sorting(std::string_view column_tag) override
    {
        record("positions_data_grid_sorting", std::string(column_tag));
    }
    void position_labels_button_pressed() override { record("position_labels_button_pressed", ""); }
    void material_position_grid_sorting(std::string_view column_tag) override
    {
        // Sorting handlers of different grids may receive equal tags; the handler name is what
        // tells the grids apart.
        record("material_position_grid_sorting", std::string(column_tag));
    }
    void material_position_report_button_pressed() override { record("material_position_report_button_pressed", ""); }
    void material_position_labels_button_pressed() override { record("material_position_labels_button_pressed", ""); }
    void mortar_pick_list_grid_sorting(std::string_view column_tag) override
    {
        record("mortar_pick_list_grid_sorting", std::string(column_tag));
    }
    void mortar_pick_list_report_button_pressed() override { record("mortar_pick_list_report_button_pressed", ""); }
    void mortar_descriptive_angles_check_change(bool checked) override
    {
        // Spelled out as a word, so a box that was cleared reads "false" and cannot be taken for
        // an operation without an argument.
        record("mortar_descriptive_angles_check_change", checked ? "true" : "false");
    }
    void classification_weights_report_button_pressed() override
    {
        record("classification_weights_report_button_pressed", "");
    }
    void classification_weights_grid_sorting(std::string_view column_tag) override
    {
        record("classification_weights_grid_sorting", std::string(column_tag));
    }
    void pick_list_grid_sorting(std::string_view column_tag) override
    {
        record("pick_list_grid_sorting", std::string(column_tag));
    }
    void pick_list_report_button_pressed() override { record("pick_list_report_button_pressed", ""); }
    void obsolete_wiring_connections_grid_sorting(std::string_view column_tag) override
    {
        // Has its own name beside wiring_connections_grid_sorting, so a handler hooked to the
        // wrong one of the two grids shows up in the record.
        record("obsolete_wiring_connections_grid_sorting", std::string(column_tag));
    }
    void obsolete_wiring_report_button_pressed() override { record("obsolete_wiring_report_button_pressed", ""); }
    void wiring_connections_grid_sorting(std::string_view column_tag) override
    {
        record("wiring_connections_grid_sorting", std::string(column_tag));
    }
    void wiring_report_button_pressed() override { record("wiring_report_button_pressed", ""); }
    void wiring_labels_button_pressed() override { record("wiring_labels_button_pressed", ""); }
    void descriptive_angles_check_change(bool checked) override
    {
        // Differs from the mortar variant above only by name; a test that checks just the argument
        // would not notice the two being swapped.
        record("descriptive_angles_check_change", checked ? "true" : "false");
    }
    void wire_up_cues_button_pressed() override { record("wire_up_cues_button_pressed", ""); }
    void reset_wiring_button_pressed() override { record("reset_wiring_button_pressed", ""); }
    void save_firing_file_button_pressed() override { record("save_firing_file_button_pressed", ""); }
    void print_cues_list_button_pressed() override { record("print_cues_list_button_pressed", ""); }
    void save_timecode_file_button_pressed() override { record("save_timecode_file_button_pressed", ""); }
    // The site plan operations carry no item, so the record shows that a command was reached but
    // not what was selected at the time.
    void site_plan_properties_pressed() override { record("site_plan_properties_pressed", ""); }
    void site_plan_edit_item_pressed() override { record("site_plan_edit_item_pressed", ""); }
    void site_plan_print_pressed() override { record("site_plan_print_pressed", ""); }
    void site_plan_trajectory_show_pressed() override { record("site_plan_trajectory_show_pressed", ""); }
    void site_plan_trajectory_remove_pressed() override { record("site_plan_trajectory_remove_pressed", ""); }
    void site_plan_add_text_pressed() override { record("site_plan_add_text_pressed", ""); }
    void site_plan_add_rectangle_pressed() override { record("site_plan_add_rectangle_pressed", ""); }
    void site_plan_add_ellipse_pressed() override { record("site_plan_add_ellipse_pressed", ""); }
    void site_plan_add_line_pressed() override { record("site_plan_add_line_pressed", ""); }
    void site_plan_add_image_pressed() override { record("site_plan_add_image_pressed", ""); }
    void site_plan_delete_item_pressed() override { record("site_plan_delete_item_pressed", ""); }
    void site_plan_copy_item_pressed() override { record("site_plan_copy_item_pressed", ""); }
    void site_plan_paste_item_pressed() override { record("site_plan_paste_item_pressed", ""); }
    void site_plan_z_bottom_pressed() override { record("site_plan_z_bottom_pressed", ""); }
    void site_plan_z_top_pressed() override { record("site_plan_z_top_pressed", ""); }
    void site_plan_z_down_pressed() override { record("site_plan_z_down_pressed", ""); }
    void site_plan_z_up_pressed() override { record("site_plan_z_up_pressed", ""); }
    void timeline_view_all_pressed() override { record("timeline_view_all_pressed", ""); }
    void timeline_zoom_marker_pressed() override { record("timeline_zoom_marker_pressed", ""); }
    void timeline_zoom_cursor_pressed() override { record("timeline_zoom_cursor_pressed", ""); }
    void timeline_scroll_left_button_pressed() override { record("timeline_scroll_left_button_pressed", ""); }
    void timeline_scroll_right_button_pressed() override { record("timeline_scroll_right_button_pressed", ""); }
    void timeline_visible_range_apply_pressed() override { record("timeline_visible_range_apply_pressed", ""); }
    void timeline_view_as_toggle_button_pressed() override { record("timeline_view_as_toggle_button_pressed", ""); }
    void timeline_audio_interaction_allowed_toggle_button_pressed() override
    {
        // Records only that the button was pressed. The signature passes no on or off state, so
        // two presses leave two equal entries.
        record("timeline_audio_interaction_allowed_toggle_button_pressed", "");
    }
    void timeline_play_button_pressed() override { record("timeline_play_button_pressed", ""); }
    void timeline_pause_button_pressed() override { record("timeline_pause_button_pressed", ""); }
    void timeline_stop_button_pressed() override { record("timeline_stop_button_pressed", ""); }
    void igniter_used_radio_checked(std::string_view tag) override
    {
        // The tag identifies the radio button that was checked, which is why one handler can serve
        // a group of them.
        record("igniter_used_radio_checked", std::string(tag));
    }
    // Unlike the text handlers further down, this one is not given the new text, so the argument
    // stays empty.
    void firing_pulse_textbox_changed() override { record("firing_pulse_textbox_changed", ""); }
    void audio_file_choose_pressed() override { record("audio_file_choose_pressed", ""); }
    void audio_file_remove_pressed() override { record("audio_file_remove_pressed", ""); }
    void sequence_position_remove_button_pressed() override { record("sequence_position_remove_button_pressed", ""); }
    void sequence_position_add_button_pressed() override { record("sequence_position_add_button_pressed", ""); }
    void material_remove_button_pressed() override { record("material_remove_button_pressed", ""); }
    void materials_data_grid_sorting(std::string_view column_tag) override
    {
        record("materials_data_grid_sorting", std::string(column_tag));
    }
    void material_filter_text_block_changed(const std::string& text) override
    {
        // The text is stored unaltered, with its case and spaces. Clearing the filter records "",
        // which only the handler name separates from an operation without an argument.
        record("material_filter_text_block_changed", std::string(text));
    }
    void material_add_button_pressed() override { record("material_add_button_pressed", ""); }
    void sequence_positions_cue_classification_suggest_box_text_changed(const std::string& text) override
    {
        // Each suggest box reports up to three kinds of event: text changed, query submitted and
        // suggestion chosen. Each kind has its own name, so typing "abc" and choosing "abc" give
        // entries that differ.
        record("sequence_positions_cue_classification_suggest_box_text_changed", std::string(text));
    }
    void sequence_positions_cue_classification_suggest_box_query_submitted(const std::string& query) override
    {
        record("sequence_positions_cue_classification_suggest_box_query_submitted", std::string(query));
    }
    void sequence_positions_cue_classification_suggest_box_suggestion_chosen(const std::string& suggestion) override
    {
        record("sequence_positions_cue_classification_suggest_box_suggestion_chosen", std::string(suggestion));
    }
    void sequence_positions_cue_type_suggest_box_text_changed(const std::string& text) override
    {
        record("sequence_positions_cue_type_suggest_box_text_changed", std::string(text));
    }
    void sequence_positions_cue_type_suggest_box_query_submitted(const std::string& query) override
    {
        record("sequence_positions_cue_type_suggest_box_query_submitted", std::string(query));
    }
    void sequence_positions_cue_type_suggest_box_suggestion_chosen(const std::string& suggestion) override
    {
        record("sequence_positions_cue_type_suggest_box_suggestion_chosen", std::string(suggestion));
    }
    void sequence_positions_cue_part_number_suggest_box_text_changed(const std::string& text) override
    {
        record("sequence_positions_cue_part_number_suggest_box_text_changed", std::string(text));
    }
    void sequence_positions_cue_part_number_suggest_box_query_submitted(const std::string& query) override
    {
        record("sequence_positions_cue_part_number_suggest_box_query_submitted", std::string(query));
    }
    void sequence_positions_cue_part_number_suggest_box_suggestion_chosen(const std::string& suggestion) override
    {
        record("sequence_positions_cue_part_number_suggest_box_suggestion_chosen", std::string(suggestion));
    }
    void sequence_positions_cue_part_number_suggest_box_key_up(page_key key) override
    {
        // Receives a bare key without the control flag, so the overload for page_key is used and
        // no "ctrl+" can appear: enter is recorded as "enter".
        record("sequence_positions_cue_part_number_suggest_box_key_up", key_text(key));
    }
    void sequence_positions_cue_part_number_suggest_box_lost_focus() override
    {
        // Leaving the box passes no text. A test that needs the content has to look at the text
        // entries recorded before it.
        record("sequence_positions_cue_part_number_suggest_box_lost_focus", "");
    }
    void sequence_positions_cue_part_number_material_select_button_pressed() override
    {
        record("sequence_positions_cue_part_number_material_select_button_pressed", "");
    }
    void sequence_positions_cue_position_suggest_box_text_changed(const std::string& text) override
    {
        record("sequence_positions_cue_position_suggest_box_text_changed", std::string(text));
    }
    void sequence_positions_cue_position_suggest_box_query_submitted(const std::string& query) override
    {
        record("sequence_positions_cue_position_suggest_box_query_submitted", std::string(query));
    }
    void sequence_positions_cue_position_suggest_box_suggestion_chosen(const std::string& suggestion) override
    {
        record("sequence_positions_cue_position_suggest_box_suggestion_chosen", std::string(suggestion));
    }
    void sequence_positions_function_checked(std::string_view element) override
    {
        // The argument is the name of the element that was checked, so one handler covers several
        // controls.
        record("sequence_positions_function_checked", std::string(element));
    }
    void sequence_new_number_pressed() override { record("sequence_new_number_pressed", ""); }
    void sequence_apply_pressed() override { record("sequence_apply_pressed", ""); }
    void sequence_remove_number_pressed() override { record("sequence_remove_number_pressed", ""); }
    void sequence_visualise_pressed() override { record("sequence_visualise_pressed", ""); }
    void cues_data_grid_sorting(std::string_view column_tag) override
    {
        record("cues_data_grid_sorting", std::string(column_tag));
    }
    void cues_data_grid_selection_changed(const std::vector<std::size_t>& selected_rows) override
    {
        // An empty selection gives an empty argument, so deselecting everything is still recorded
        // as a call of its own.
        record("cues_data_grid_selection_changed", rows_text(selected_rows));
    }
    void script_positions_grid_view_selection_clicked(std::size_t row) override
    {
        // A single row is written as a plain number. Clicking row 3 records "3", the same argument
        // as a changed selection holding just row 3, so compare the handler as well.
        record("script_positions_grid_view_selection_clicked", std::to_string(row));
    }
    void script_positions_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) override
    {
        record("script_positions_grid_view_selection_changed", rows_text(selected_rows));
    }
    void script_position_add_change_button_pressed() override
    {
        record("script_position_add_change_button_pressed", "");
    }
    void script_position_remove_button_pressed() override { record("script_position_remove_button_pressed", ""); }
    void script_position_wiring_group_suggest_box_changed(const std::string& text) override
    {
        // The name ends in _changed, without the _text_ that the sequence position boxes have, and
        // expected calls must spell it that way.
        record("script_position_wiring_group_suggest_box_changed", std::string(text));
    }
    void script_position_wiring_group_suggest_box_query_submitted(const std::string& query) override
    {
        record("script_position_wiring_group_suggest_box_query_submitted", std::string(query));
    }
    void script_position_wiring_group_suggest_box_suggestion_chosen(const std::string& suggestion) override
    {
        record("script_position_wiring_group_suggest_box_suggestion_chosen", std::string(suggestion));
    }
    void safety_group_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows) override
    {
        // The rows go in as indexes, not as names of safety groups, so the expected text depends
        // on the order of the grid.
        record("safety_group_grid_view_selection_changed", rows_text(selected_rows));
    }
    void save_safety_group_pressed() override { record("save_safety_group_pressed", ""); }
    void script_title_text_block_changed(const std::string& text) override
    {
        record("script_title_text_block_changed", std::string(text));
    }
    void save_script_pressed() override { record("save_script_pressed", ""); }
    completion<void> close_script_pressed() override
    {
        record("close_script_pressed", "");
        // The interface wants a completion even though nothing is closed here. It is built from a
        // value after the call is recorded, so the entry exists before the caller can continue.
        return completion<void>::from_value({});
    }
    void script_header_edited(std::string_view element) override
    {
        // Carries the name of the edited element but not its new value.
        record("script_header_edited", std::string(element));
    }
    void site_plan_grid_size_changed(double width, double height) override
    {
        // The size arrives as doubles and is recorded in whole units, so changes smaller than one
        // unit can produce equal entries.
        record("site_plan_grid_size_changed", size_text(width, height));
    }
    void timeline_placement_grid_size_changed(double width, double height) override
    {
        record("timeline_placement_grid_size_changed", size_text(width, height));
    }

private:
    // The only place that adds to the list. The name is copied into a string and the argument,
    // taken by value, is moved in, so an entry refers to nothing owned by the caller.
    void record(std::string_view handler, std::string argument)
    {
        calls.push_back(controller_call{std::string(handler), std::move(argument)});
    }

    // Joins the rows in the order given, without sorting or removing duplicates: {2, 0} becomes
    // "2,0" and not "0,2".
    static std::string rows_text(const std::vector<std::size_t>& rows)
    {
        std::string text;
        for (const std::size_t row : rows) {
            // The comma depends on whether anything has been written yet. For {0, 2} the text is
            // empty at first, giving "0", and then the second row adds ",2". A number is never an
            // empty string, so the test holds after the first row.
            text += (text.empty() ? "" : ",") + std::to_string(row);
        }
        return text;
    }

    // The names are part of what tests compare against. A new key needs a case here, or it is
    // recorded as "other".
    static std::string key_text(page_key key)
    {
        switch (key) {
        case page_key::enter:
            return "enter";
        case page_key::escape:
            return "escape";
        case page_key::x:
            return "x";
        case page_key::c:
            return "c";
        case page_key::v:
            return "v";
        // Listed without a default label, so compilers that check switches over enums can warn
        // when a key is added but not handled.
        case page_key::other:
            break;
        }
        return "other";
    }

    // Puts the control flag in front and leaves the key to the overload above: c with control
    // gives "ctrl+c", c alone gives "c".
    static std::string key_text(page_key_event key) { return (key.control ? "ctrl+" : "") + key_text(key.key); }

    static std::string size_text(double width, double height)
    {
        // The cast drops the fraction, so 640.9 by 480.2 becomes "640x480"; without it
        // std::to_string would write "640.900000". Both values must fit in an int, as the cast is
        // undefined otherwise.
        return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
    }
};

}  // namespace Skorvan::testing
