// The sequence editor's pickers: the materials and positions dropped into the form, the filter
// over the materials database, the suggestion boxes of the single-cue programme and how a typed
// part number becomes a database material or a hand-typed one. And the pick lists the page
// derives from its cues, rebuilt by the one-shot picking timer. None of this changes the script.

#include "design/script_page.h"
#include "design/script_picking_rules.h"
#include "model/material_utils.h"
#include "model/number_formatter.h"
#include "model/random_guid.h"

#include <string>
#include <utility>

namespace Skorvan {

using DataModels::material_utils;

namespace {

constexpr std::string_view part_number_box = "sequence_positions_cue_part_number_suggest_box";
constexpr std::string_view guid_box = "sequence_positions_cue_guid_text_block";
constexpr std::string_view material_filter_box = "material_filter_text_block";
constexpr std::string_view flyout_materials_grid = "sequence_positions_cue_materials_data_grid";
// Opened at the part-number box, hidden by its own name.
constexpr std::string_view part_number_flyout = "sequence_positions_cue_part_number_flyout";

// The items of `shown` at the selected rows, in row order; rows past its end are skipped.
template <class T>
std::vector<std::shared_ptr<T>> items_at(const collection_view<T>& shown, const std::vector<std::size_t>& rows)
{
    std::vector<std::shared_ptr<T>> items;
    for (const std::size_t row : rows) {
        if (row < shown.count()) {
            items.push_back(shown[row]);
        }
    }
    return items;
}

}  // namespace

// Dropping into the form: no duplicate check, a material or position added twice is used twice.

void script_page::material_add_button_pressed()
{
    if (auto* v = view()) {
        for (auto& item : items_at(material_items_view_, v->selected_rows("materials_data_grid"))) {
            sequence_materials_list_.add(std::move(item));
        }
    }
}

void script_page::sequence_position_add_button_pressed()
{
    if (auto* v = view()) {
        for (auto& item : items_at(positions_list_view_, v->selected_rows("positions_data_grid"))) {
            sequence_positions_list_.add(std::move(item));
        }
    }
}

void script_page::material_remove_button_pressed()
{
    if (auto* v = view()) {
        remove_selected_rows(sequence_materials_list_, v->selected_rows("material_selection_grid_view"));
    }
}

void script_page::sequence_position_remove_button_pressed()
{
    if (auto* v = view()) {
        remove_selected_rows(sequence_positions_list_, v->selected_rows("sequence_position_selection_grid_view"));
    }
}

void script_page::material_filter_text_block_changed(const std::string& text)
{
    if (destroyed_ || text == material_filter_text_) {
        return;
    }
    material_filter_text_ = text;
    material_items_view_.refresh();
}

// Suggestions. The view calls these only for the user's own typing, so a text the page or a
// loaded sequence writes asks for nothing.

void script_page::sequence_positions_cue_classification_suggest_box_text_changed(const std::string& text)
{
    if (auto* v = view()) {
        v->set_suggestions("sequence_positions_cue_classification_suggest_box",
                           material_utils::classification_suggestions_get(material_.material_items.items(), text));
    }
}

void script_page::sequence_positions_cue_type_suggest_box_text_changed(const std::string& text)
{
    if (auto* v = view()) {
        v->set_suggestions("sequence_positions_cue_type_suggest_box",
                           material_utils::type_suggestions_get(material_.material_items.items(), text));
    }
}

void script_page::sequence_positions_cue_part_number_suggest_box_text_changed(const std::string& text)
{
    // An edited part number is another hand-typed material.
    part_number_generated_guid_.reset();
    if (auto* v = view()) {
        v->set_suggestions(part_number_box, material_utils::part_number_suggestions_get(material_.material_items.items(), text));
    }
}

void script_page::sequence_positions_cue_position_suggest_box_text_changed(const std::string& text)
{
    if (auto* v = view()) {
        v->set_suggestions("sequence_positions_cue_position_suggest_box",
                           position_suggestions_get(positions_list_.items(), text));
    }
}

void script_page::sequence_positions_cue_part_number_suggest_box_suggestion_chosen(const std::string& suggestion)
{
    part_number_generated_guid_.reset();
    if (auto* v = view()) {
        v->set_text(part_number_box, suggestion);
    }
}

void script_page::sequence_positions_cue_part_number_suggest_box_key_up(page_key key)
{
    if (key == page_key::enter) {
        sequence_positions_cue_part_number_selection_made();
    }
}

void script_page::sequence_positions_cue_part_number_suggest_box_lost_focus()
{
    sequence_positions_cue_part_number_selection_made();
}

// One material with the part number gives its guid; several open the flyout over them, narrowed
// by the material filter, for the user to choose; none makes a hand-typed material with a guid of
// its own. That guid stays while the part number stays as it was: leaving the box twice is one
// material, not two.
void script_page::sequence_positions_cue_part_number_selection_made()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const std::string typed = v->text(part_number_box);
    const auto found = material_utils::material_item_find_by_part_number(material_.material_items.items(), typed);
    if (found.size() > 1) {
        v->set_text(material_filter_box, typed);
        material_filter_text_block_changed(typed);
        v->open_flyout(part_number_box);
        return;
    }
    if (found.size() == 1) {
        part_number_generated_guid_.reset();
        v->set_text(guid_box, found.front()->guid().value_or(std::string()));
    } else {
        const bool unchanged = part_number_generated_guid_ && part_number_generated_guid_->part_number == typed &&
                               v->text(guid_box) == part_number_generated_guid_->guid;
        if (!unchanged) {
            part_number_generated_guid_ = generated_guid{typed, DataModels::random_guid_text()};
            v->set_text(guid_box, part_number_generated_guid_->guid);
        }
    }
    sequence_programme_controls_visibility_set();
}

void script_page::sequence_positions_cue_part_number_material_select_button_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const auto chosen = items_at(material_items_view_, v->selected_rows(flyout_materials_grid));
    if (!chosen.empty()) {
        const auto& material = *chosen.front();
        part_number_generated_guid_.reset();
        v->set_text(part_number_box, material.part_number().value_or(std::string()));
        v->set_text(guid_box, material.guid().value_or(std::string()));
        v->set_visible(part_number_flyout, false);
    }
    sequence_programme_controls_visibility_set();
}

// Pick lists.

void script_page::mortar_descriptive_angles_check_change(bool)
{
    // The mortar rows take the box's state when they are rebuilt, as after a change of the cues.
    script_cue_list_changed();
}

// The three tables are built aside and then listed, with every view held back and the weights
// computed once, so each grid refreshes once per rebuild however many cues there are.
void script_page::picking_ui_update_tick()
{
    picking_update_timer_->stop();
    if (destroyed_) {
        return;
    }
    auto* v = view();
    const bool descriptive_angles = v != nullptr && v->is_checked("mortar_descriptive_angles_checkbox");
    pick_lists built = pick_lists_build(script_cue_list_.items(), descriptive_angles);

    auto weights_view_quiet = classification_weights_view_.defer_refresh();
    auto mortar_view_quiet = mortar_pick_list_view_.defer_refresh();
    auto weights_quiet = class_weights_.hold_back();
    mortar_pick_list_.clear();
    for (auto& row : built.mortars) {
        mortar_pick_list_.add(std::move(row));
    }
    auto pick_view_quiet = pick_list_view_.defer_refresh();
    pick_list_.clear();
    for (auto& row : built.picks) {
        pick_list_.add(std::move(row));
    }
    pick_list_total_material_price_ = built.total_price;
    if (v != nullptr) {
        v->set_text("pick_list_total_material_price_text_block", DataModels::general_number_text(built.total_price));
    }
    pick_view_quiet.release();
    mortar_view_quiet.release();
    weights_quiet.release();
    weights_view_quiet.release();
}

}  // namespace Skorvan
