#pragma once

namespace Skorvan {

// A grid column's sort: the header click cycles none, ascending, descending and back to none.
enum class grid_sort_direction { none, ascending, descending };

}  // namespace Skorvan
