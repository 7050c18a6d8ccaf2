#pragma once

#include "model/fire_file_safety_group_item.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Skorvan {

// Turns "|" lists of safety-group names into cue masks, numbering each distinct name from 0 in the
// order it first appears. Names compare exactly: Red and red are two groups.
class skorvan_csv_safety_group_parser {
public:
    static constexpr std::size_t max_groups = 32;

    skorvan_csv_safety_group_parser() = default;

    // The mask of the groups `text` names; throws std::runtime_error
    // ("Too many safety groups to add " + name) when a 33rd group would be needed.
    std::uint32_t safety_groups_get(std::string_view text);

    std::vector<DataModels::fire_file_safety_group_item> safety_groups;
};

}  // namespace Skorvan
