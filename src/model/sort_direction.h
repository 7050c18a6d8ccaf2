#pragma once

#include <cstdint>

namespace Skorvan::DataModels {

// The direction a data grid column, or a merge sort key, orders by.
enum class SortDirection : std::int32_t {
    Ascending = 0,
    Descending = 1,
};

}  // namespace Skorvan::DataModels
