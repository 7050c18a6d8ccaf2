#pragma once

#include "model/sort_direction.h"

#include <string>
#include <utility>

namespace Skorvan::DataModels {

// One sort key of the record merge: the value name every record holds, and its direction.
class merge_sort_criterion {
public:
    merge_sort_criterion(std::string value_name, SortDirection sort_direction)
        : value_name(std::move(value_name)), sort_direction(sort_direction)
    {
    }

    std::string value_name;
    SortDirection sort_direction;
};

// One group key of the record merge: consecutive records whose values under this name read the
// same share a group.
class merge_group_criterion {
public:
    explicit merge_group_criterion(std::string value_name) : value_name(std::move(value_name)) {}

    std::string value_name;
};

}  // namespace Skorvan::DataModels
