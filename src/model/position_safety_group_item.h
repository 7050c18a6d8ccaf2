#pragma once

#include "model/safety_group_item.h"

#include <array>
#include <string_view>

namespace Skorvan::DataModels {

// One of the 32 position safety groups; a position's mask says which it belongs to.
class position_safety_group_item : public safety_group_item<position_safety_group_item> {
public:
    using safety_group_item::safety_group_item;

    static const std::array<std::string_view, 32> default_position_group_names;
    static const std::array<std::string_view, 32>& built_in_names;
};

}  // namespace Skorvan::DataModels
