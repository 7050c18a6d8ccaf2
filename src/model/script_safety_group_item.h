#pragma once

#include "model/stored_safety_group_item.h"

#include <string>

namespace Skorvan::DataModels {

class position_safety_group_item;

// One of the script's position safety groups as stored: the name it shows, then its number.
struct script_safety_group_item : stored_safety_group_item<std::string> {
    script_safety_group_item() = default;
    // A group without a name of its own is stored under the name it shows.
    explicit script_safety_group_item(const position_safety_group_item& group);
};

}  // namespace Skorvan::DataModels
