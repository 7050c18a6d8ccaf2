/*
 * Picks out records by firing address in one linear scan and returns shared pointers to the same
 * records, not copies.
 */
#include "devices/firing_unit_test_data.h"

namespace Skorvan::DataModels {

std::vector<std::shared_ptr<firing_unit_test_data>> firing_unit_test_data::find_test_data_for_firing_address(
    std::span<const std::shared_ptr<firing_unit_test_data>> test_data, std::uint16_t firing_address)
{
    std::vector<std::shared_ptr<firing_unit_test_data>> found;
    for (const auto& record : test_data) {
        // Empty entries and records without a unit are passed over.
        if (record && record->firing_unit_state && record->firing_unit_state->firing_address() == firing_address) {
            found.push_back(record);
        }
    }
    return found;
}

}  // namespace Skorvan::DataModels
