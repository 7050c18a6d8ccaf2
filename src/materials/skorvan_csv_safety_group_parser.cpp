/*
 * Builds each mask by looking up names in a list that grows across calls, so a name keeps its bit
 * for the parser's whole life.
 */
#include "materials/skorvan_csv_safety_group_parser.h"

#include "materials/csv_import_values.h"

#include <stdexcept>
#include <string>

namespace Skorvan {

// On a new parser "Red| |Blue|Red" gives Red 0 and Blue 1, skips the blank part, and returns 3.
std::uint32_t skorvan_csv_safety_group_parser::safety_groups_get(std::string_view text)
{
    std::uint32_t mask = 0;
    while (!text.empty()) {
        const auto bar = text.find('|');
        const std::string_view name = csv_import_values::trim(text.substr(0, bar));
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
        if (name.empty()) {
            continue;
        }
        std::int32_t number = -1;
        for (const auto& group : safety_groups) {
            if (group.group_name == name) {
                number = group.group_number;
                break;
            }
        }
        if (number < 0) {
            // Refusing before the insert keeps the numbers given here within 0 to 31, one for each
            // bit.
            if (safety_groups.size() >= max_groups) {
                throw std::runtime_error("Too many safety groups to add " + std::string(name));
            }
            number = static_cast<std::int32_t>(safety_groups.size());
            safety_groups.push_back({std::string(name), number});
        }
        mask |= std::uint32_t{1} << (static_cast<std::uint32_t>(number) % 32U);
    }
    return mask;
}

}  // namespace Skorvan
