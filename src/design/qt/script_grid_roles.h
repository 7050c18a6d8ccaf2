#pragma once

#include <Qt>

namespace Skorvan {

// The header data of a script page grid's column under this role is the column's tag: the name of
// the property it shows, which the page's sorting reads.
inline constexpr int script_grid_column_tag_role = Qt::UserRole + 1;

// A swatch cell's fill, a QBrush, which the colour swatch delegate paints.
inline constexpr int script_grid_swatch_role = Qt::UserRole + 2;

}  // namespace Skorvan
