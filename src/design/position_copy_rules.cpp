/*
 * Two independent checks for pasting a position into a script, both resting on names. One looks
 * for clashes between position names and custom wiring groups; the other rebuilds a safety mask
 * bit by bit for the target's group order.
 */
#include "design/position_copy_rules.h"

#include "model/safety_group_mask.h"
#include "model/text_compare.h"

#include <algorithm>

namespace Skorvan {

using DataModels::position;
using DataModels::text_compare;

bool position_copy_refused(const position& source, position_list_view positions)
{
    const std::string& name = source.position_name();
    const std::string& group = source.wiring_group_custom();
    return std::any_of(positions.begin(), positions.end(), [&](const std::shared_ptr<position>& here) {
        // The empty check keeps a source without a name from matching every ungrouped position.
        const bool grouped_under_source = !here->wiring_group_custom().empty() && here->wiring_group_custom() == name;
        const bool named_like_source_group = !group.empty() && text_compare::equals_ignore_case(here->position_name(), group);
        return grouped_under_source || named_like_source_group;
    });
}

std::uint32_t position_safety_mask_translate(std::uint32_t mask, position_group_list_view source_groups,
                                             position_group_list_view target_groups)
{
    constexpr auto bits = static_cast<std::size_t>(DataModels::safety_group_mask::group_count);
    std::uint32_t translated = 0;
    // With mask 5, source groups A, B, C and target groups C, A, bit 0 (A) sets bit 1 and bit 2
    // (C) sets bit 0, giving 3.
    for (std::size_t j = 0; j < bits && j < source_groups.size(); ++j) {
        if ((mask & (1U << j)) == 0 || !source_groups[j]) {
            continue;
        }
        const std::string source_name = source_groups[j]->get_group_name();
        for (std::size_t i = 0; i < bits && i < target_groups.size(); ++i) {
            if (target_groups[i] && text_compare::equals_ignore_case(target_groups[i]->get_group_name(), source_name)) {
                translated |= 1U << i;
            }
        }
    }
    return translated;
}

}  // namespace Skorvan
