#pragma once

#include "model/stored_safety_group_item.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan::DataModels {

class material_safety_group_item;
class position_safety_group_item;

// A named safety group as a fire file carries it: the name it showed when the file was made.
struct fire_file_safety_group_item : stored_safety_group_item<std::optional<std::string>> {
    fire_file_safety_group_item() = default;
    using stored_safety_group_item::stored_safety_group_item;
    explicit fire_file_safety_group_item(const material_safety_group_item& group);
    explicit fire_file_safety_group_item(const position_safety_group_item& group);

    friend bool operator==(const fire_file_safety_group_item&, const fire_file_safety_group_item&) = default;
};

}  // namespace Skorvan::DataModels
