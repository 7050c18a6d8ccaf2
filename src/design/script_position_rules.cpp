/*
 * Checks the typed values of the position and safety-group forms and converts between selected
 * grid rows and a 32-bit mask of groups. The form check stops at the first broken rule and returns
 * the marks to show, or the parsed height when none is broken. The functions change no position or
 * group; the caller applies the results.
 */
#include "design/script_position_rules.h"

#include "model/number_parser.h"
#include "model/sequence_math.h"

#include <limits>

namespace Skorvan {

using DataModels::position;

namespace {

constexpr std::string_view name_mark = "script_position_name_err_image";
constexpr std::string_view wiring_group_mark = "script_position_wiring_group_err_image";
constexpr std::string_view height_mark = "script_position_height_err_image";
constexpr std::int32_t group_bits = 32;

}  // namespace

script_position_form_result script_position_form_check(std::span<const std::shared_ptr<position>> positions,
                                                       std::string_view name, std::string_view wiring_group,
                                                       std::string_view height_text)
{
    script_position_form_result result;
    if (name.empty()) {
        result.marks = {name_mark};
    } else if (position::find_position(positions, wiring_group)) {
        // The wiring plan groups a position without a group of its own under its name.
        result.marks = {wiring_group_mark};
    } else if (!position::find_wiring_group_positions(positions, name).empty()) {
        result.marks = {name_mark};
    } else if (name == wiring_group) {
        // The one rule that marks two boxes, as changing either the name or the group resolves it.
        result.marks = {name_mark, wiring_group_mark};
    } else if (const auto height = DataModels::number_parser::parse_decimal(height_text); !height || *height < 0.0) {
        // Text that is no number and a negative number get the same mark; 0 is accepted. On every
        // rejection the result's height stays 0.
        result.marks = {height_mark};
    } else {
        result.height = *height;
    }
    return result;
}

std::uint32_t safety_group_mask_of(std::span<const std::shared_ptr<DataModels::position_safety_group_item>> groups,
                                   std::span<const std::size_t> selected_rows)
{
    std::uint32_t mask = 0;
    for (const std::size_t row : selected_rows) {
        if (row < groups.size() && groups[row]) {
            // The modulo keeps the shift below the width of the mask; group 33 sets bit 1, the
            // same as group 1.
            mask |= 1U << DataModels::positive_modulo(groups[row]->group_number(), group_bits);
        }
    }
    return mask;
}

std::vector<std::size_t> safety_group_rows_of(std::uint32_t mask, std::size_t group_count)
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < group_count; ++row) {
        // Goes by row index, while the mask was made from group numbers, so a selection comes back
        // on the same rows as long as row i holds group i. With 40 groups, bit 1 selects rows 1
        // and 33.
        const auto bit = DataModels::positive_modulo(static_cast<std::int32_t>(row), group_bits);
        if ((mask >> bit) & 1U) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::optional<std::size_t> safety_group_number_check(std::string_view text, std::size_t group_count)
{
    const auto number = DataModels::number_parser::parse_integer(text);
    // Negative numbers are ruled out before the cast to unsigned. With 4 groups "3" is accepted
    // and "4" is not; with no groups nothing is.
    if (!number || *number < 0 || *number > std::numeric_limits<std::int32_t>::max() ||
        static_cast<std::uint64_t>(*number) >= group_count) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*number);
}

}  // namespace Skorvan
