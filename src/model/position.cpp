/*
 * Resolves the wiring group a position shows and searches lists of shared positions front to back,
 * skipping null entries. Found positions are shared with the list, not copied.
 */
#include "model/position.h"

#include "model/text_compare.h"

namespace Skorvan::DataModels {

const std::string& position::wiring_group() const
{
    return wiring_group_custom_.empty() ? position_name_ : wiring_group_custom_;
}

std::shared_ptr<position> position::find_position(std::span<const std::shared_ptr<position>> positions,
                                                  std::string_view name)
{
    for (const auto& candidate : positions) {
        if (candidate && text_compare::equals_ignore_case(candidate->position_name(), name)) {
            return candidate;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<position>> position::find_wiring_group_positions(
    std::span<const std::shared_ptr<position>> positions, std::string_view text)
{
    std::vector<std::shared_ptr<position>> found;
    for (const auto& candidate : positions) {
        // Tests the custom group, not wiring_group(): a position named "A" without a custom group
        // is not found for "A", and an empty `text` finds every position without one.
        if (candidate && candidate->wiring_group_custom() == text) {
            found.push_back(candidate);
        }
    }
    return found;
}

}  // namespace Skorvan::DataModels
