#pragma once

#include <cstdint>
#include <vector>

namespace Skorvan::DataModels {

// Safety-group membership: bit n (1 << n) of a 32-bit mask for group number n, group 0 the
// lowest bit. There are 32 material and 32 position groups.
struct safety_group_mask {
    static constexpr std::int32_t group_count = 32;

    // 0 for a number outside 0..31, so a stray number never selects a group.
    static constexpr std::uint32_t bit_of(std::int32_t group_number)
    {
        return (group_number >= 0 && group_number < group_count) ? (std::uint32_t{1} << group_number) : 0U;
    }
    static constexpr bool contains(std::uint32_t mask, std::int32_t group_number)
    {
        return (mask & bit_of(group_number)) != 0;
    }
    // The group numbers whose bits are set, lowest first.
    static std::vector<std::int32_t> groups_in(std::uint32_t mask)
    {
        std::vector<std::int32_t> groups;
        for (std::int32_t n = 0; n < group_count; ++n) {
            if (contains(mask, n)) {
                groups.push_back(n);
            }
        }
        return groups;
    }
};

}  // namespace Skorvan::DataModels
