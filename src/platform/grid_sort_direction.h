#pragma once

namespace Skorvan {

// A grid column's sort: the header click cycles none, ascending, descending and back to none.
enum class grid_sort_direction { none, ascending, descending };

// Where one more click on a column's header takes its sort.
constexpr grid_sort_direction next_grid_sort_direction(grid_sort_direction current)
{
    switch (current) {
    case grid_sort_direction::none: return grid_sort_direction::ascending;
    case grid_sort_direction::ascending: return grid_sort_direction::descending;
    case grid_sort_direction::descending: return grid_sort_direction::none;
    }
    return grid_sort_direction::none;
}

}  // namespace Skorvan
