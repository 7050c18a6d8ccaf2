#pragma once

// The sequence editor's form turned into a sequence. The rule reads a snapshot of the form and
// changes nothing: what the sequence needs beyond itself (a hand-typed material for the
// database, a position the script does not have yet, the form's lists narrowed to the single
// cue's material and position) comes back as intents, which only placing the sequence commits.
// Showing a sequence without placing it therefore leaves the script and the database as they were.
//
//     auto outcome = sequence_form_validate(sequence_form_snapshot::read(view), context);
//     if (const auto* mark = std::get_if<sequence_form_mark>(&outcome)) { show the mark }
//     else { auto& result = std::get<sequence_form_result>(outcome); ... }

#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/material_safety_group_item.h"
#include "model/position.h"
#include "model/sequence.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Skorvan {

class script_page_view_interface;

// The form's controls at one moment, by element name.
struct sequence_form_snapshot {
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> checked;
    // Rows selected in the single cue's safety-group grid (its items are the material groups).
    std::vector<std::size_t> cue_safety_group_rows;

    std::string_view text(std::string_view element) const;
    bool is_checked(std::string_view element) const;

    // Every text box, radio button and check box the rule reads.
    static sequence_form_snapshot read(const script_page_view_interface& view);
};

// What the form is checked against; the lists are read, never changed.
struct sequence_form_context {
    std::span<const std::shared_ptr<DataModels::material_item>> form_materials;
    std::span<const std::shared_ptr<DataModels::position>> form_positions;
    std::span<const std::shared_ptr<DataModels::position>> script_positions;
    std::span<const std::shared_ptr<DataModels::material_item>> database_materials;
    // The items of the single cue's safety-group grid, in its order.
    std::span<const std::shared_ptr<DataModels::material_safety_group_item>> material_safety_groups;
    std::shared_ptr<DataModels::ignition_time> firing_pulse;
};

// The first field that failed: its error mark, and the tooltip the mark shows (may be empty).
struct sequence_form_mark {
    std::string_view element;
    std::string tooltip;
};

struct sequence_form_result {
    std::shared_ptr<DataModels::sequence> s;
    // A hand-typed material the database does not hold yet; the sequence already uses it.
    std::shared_ptr<DataModels::material_item> new_material;
    // A position the script does not hold yet; the sequence already uses it.
    std::shared_ptr<DataModels::position> new_position;
    // What the form's lists become once placed; none leaves a list as it is.
    std::optional<std::vector<std::shared_ptr<DataModels::material_item>>> form_materials;
    std::optional<std::vector<std::shared_ptr<DataModels::position>>> form_positions;
};

using sequence_form_outcome = std::variant<sequence_form_mark, sequence_form_result>;

inline constexpr std::string_view value_must_be_positive = "value must be positive";
inline constexpr std::string_view value_must_be_positive_with_mortars = "value must be positive when mortars are needed";

sequence_form_outcome sequence_form_validate(const sequence_form_snapshot& form, const sequence_form_context& context);

// The step function the positions-level radio buttons give (loop when none of the others is checked).
DataModels::sequence_step_function sequence_form_positions_function(const sequence_form_snapshot& form);

// A whole number within 32 bits, as the form's whole-number boxes take it.
std::optional<std::int32_t> sequence_form_whole_number(std::string_view text);

// The element names of the form that both the rule and the editor's fill use.
namespace sequence_form_elements {
inline constexpr std::string_view number = "sequence_number_textbox";
inline constexpr std::string_view hint = "sequence_hint_textbox";
inline constexpr std::string_view positions_loop = "sequence_positions_function_loop";
inline constexpr std::string_view positions_z = "sequence_positions_function_z";
inline constexpr std::string_view positions_win = "sequence_positions_function_win";
inline constexpr std::string_view positions_wout = "sequence_positions_function_wout";
inline constexpr std::string_view positions_pause_point = "sequence_positions_function_pause_point";
inline constexpr std::string_view positions_cue = "sequence_positions_function_cue";
inline constexpr std::string_view position_loop = "sequence_position_function_loop";
inline constexpr std::string_view position_z = "sequence_position_function_z";
inline constexpr std::string_view position_win = "sequence_position_function_win";
inline constexpr std::string_view position_wout = "sequence_position_function_wout";
inline constexpr std::string_view cue_guid = "sequence_positions_cue_guid_text_block";
inline constexpr std::string_view cue_part_number = "sequence_positions_cue_part_number_suggest_box";
inline constexpr std::string_view cue_position = "sequence_positions_cue_position_suggest_box";
inline constexpr std::string_view cue_safety_groups = "sequence_positions_cue_safety_group_grid_view";
}  // namespace sequence_form_elements

}  // namespace Skorvan
