#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan::DataModels {

// A named safety group as a fire file carries it: the name it showed when the file was made.
struct fire_file_safety_group_item {
    std::optional<std::string> group_name = std::string();
    std::int32_t group_number = 0;

    friend bool operator==(const fire_file_safety_group_item&, const fire_file_safety_group_item&) = default;
};

}  // namespace Skorvan::DataModels
