#pragma once

#include <Qt>

namespace Skorvan {

// The header data of a script page grid's column under this role is the column's tag: the name of
// the property it shows, which the page's sorting reads.
inline constexpr int script_grid_column_tag_role = Qt::UserRole + 1;

}  // namespace Skorvan
