#pragma once

// The rules of the script's position form and safety-group form: what the typed values must be,
// and how a position's safety-group mask maps to the rows of the groups grid and back. Free
// functions over the show model, so they are tested without a page.
//
//     const auto checked = script_position_form_check(positions.items(), "P1", "", "2.5");
//     if (checked.marks.empty()) { use(checked.height); }

#include "model/position.h"
#include "model/position_safety_group_item.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Skorvan {

struct script_position_form_result {
    // The error images to show, empty when the form is accepted; only the first failing rule
    // marks.
    std::vector<std::string_view> marks;
    double height = 0.0;
};

// A name is needed; the wiring group may not be a position's name (ignoring case); the name may
// not be another position's wiring group (exactly); name and group may not be equal; the height
// is a number, not below 0.
script_position_form_result script_position_form_check(std::span<const std::shared_ptr<DataModels::position>> positions,
                                                       std::string_view name, std::string_view wiring_group,
                                                       std::string_view height_text);

// The mask of the groups at the selected rows: bit (group number mod 32) of each.
std::uint32_t safety_group_mask_of(std::span<const std::shared_ptr<DataModels::position_safety_group_item>> groups,
                                   std::span<const std::size_t> selected_rows);

// The rows 0 .. group_count - 1 whose bit (row mod 32) the mask sets.
std::vector<std::size_t> safety_group_rows_of(std::uint32_t mask, std::size_t group_count);

// The group a typed number names: a whole number from 0 to group_count - 1, else none.
std::optional<std::size_t> safety_group_number_check(std::string_view text, std::size_t group_count);

}  // namespace Skorvan
