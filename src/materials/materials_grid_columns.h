#pragma once

// The 24 columns of the materials grid: what each cell shows of its row's material, and which
// change notification makes it write again. The Qt model reads this one table.

#include "model/colour_brush.h"
#include "model/material_item.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

enum class grid_cell_kind { text, truth, number, swatch };

struct materials_grid_column {
    std::string_view header;
    // The property the cell shows; also the sort key and the notification it listens for.
    std::string_view property;
    grid_cell_kind kind;
    const DataModels::nullable_text& (DataModels::material_item::*text)() const = nullptr;
    double (DataModels::material_item::*number)() const = nullptr;
    bool (DataModels::material_item::*truth)() const = nullptr;
};

class materials_grid_columns {
public:
    using material_item = DataModels::material_item;
    static constexpr std::size_t count = 24;
    // The swatch column: the brush of the material's colours; it has no text and no sort.
    static constexpr std::size_t swatch_column = 3;

    static const std::array<materials_grid_column, count> columns;

    // A text column's text (empty when absent), "True"/"False", or the general number text;
    // empty for the swatch.
    static std::string cell_text(const materials_grid_column& column, const material_item& material);
    static DataModels::colour_brush swatch(const material_item& material) { return material.predominant_colours_brush(); }

    // The columns whose cells write again when a material announces `property_name`: every column
    // for an empty name, the one column that shows the property otherwise, none for the rest
    // (among them "predominant_colours", which a material never announces).
    static std::vector<std::size_t> columns_refreshed_by(std::string_view property_name);

    // The column a sort request names by its tag; none for an unknown tag or the swatch.
    static const materials_grid_column* find_sortable(std::string_view tag);
};

}  // namespace Skorvan
