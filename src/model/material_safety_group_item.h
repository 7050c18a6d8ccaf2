#pragma once

#include "model/safety_group_item.h"

#include <array>
#include <string_view>

namespace Skorvan::DataModels {

// One of the 32 material safety groups; a material's mask says which it belongs to.
class material_safety_group_item : public safety_group_item<material_safety_group_item> {
public:
    using safety_group_item::safety_group_item;

    static const std::array<std::string_view, 32> default_material_group_names;
    static const std::array<std::string_view, 32>& built_in_names;
};

}  // namespace Skorvan::DataModels
