#pragma once

// The columns of the script page's grids and the texts of its tiles: per grid, in the grid's
// order, the header, the tag (the name of the row's property the column shows, which is also the
// key the page sorts by), the cell's text and the sort value. The Qt models read these tables and
// the page's sorting looks the clicked tag up in them, so a cell and its sort never disagree.
//
//     for (const auto& column : script_grid_columns::cues()) {
//         column.text(a_cue);          // "12.5", "", "Peony", ...
//     }
//     script_grid_columns::find_sortable(script_grid_columns::cues(), "cue_time")->number(a_cue);
//
// Texts are as stored, an absent text as ""; numbers by the process's general number text (the
// user's decimal separator); integers in decimal digits; terminals and addresses 1-based through
// the rows' display properties; the angle and printed texts as the row makes them. Tiles are
// tables of one column, in list order.

#include "model/classification_weight.h"
#include "model/colour_brush.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/material_safety_group_item.h"
#include "model/mortar_pick_list_item.h"
#include "model/pick_list_item.h"
#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

enum class script_grid_cell_kind { text, number, swatch };

template <class Row>
struct script_grid_column {
    std::string_view header;
    std::string_view tag;
    script_grid_cell_kind kind = script_grid_cell_kind::text;
    // What the cell shows; empty for a swatch.
    std::string (*text)(const Row&) = nullptr;
    // A number column's sort value: the number itself, not its text.
    double (*number)(const Row&) = nullptr;
    // A swatch column's fill.
    DataModels::colour_brush (*brush)(const Row&) = nullptr;

    bool sortable() const { return kind != script_grid_cell_kind::swatch; }
};

template <class Row>
using script_grid_column_table = std::span<const script_grid_column<Row>>;

struct script_grid_columns {
    using cue = DataModels::cue;
    using material_item = DataModels::material_item;
    using position = DataModels::position;

    // Report grids of the wiring and reports tabs.
    static script_grid_column_table<DataModels::wiring_firing_unit> firing_units();
    static script_grid_column_table<position> positions_print();
    static script_grid_column_table<cue> material_positions();
    static script_grid_column_table<DataModels::mortar_pick_list_item> mortar_pick_list();
    static script_grid_column_table<DataModels::classification_weight> classification_weights();
    static script_grid_column_table<DataModels::pick_list_item> pick_list();
    static script_grid_column_table<DataModels::wiring_connection> obsolete_wiring_connections();
    static script_grid_column_table<DataModels::wiring_connection> wiring_connections();
    // Grids of the design tab.
    static script_grid_column_table<position> positions();
    // Both materials grids; the swatch is column `materials_swatch_column`.
    static script_grid_column_table<material_item> materials();
    static constexpr std::size_t materials_swatch_column = 12;
    static script_grid_column_table<cue> cues();

    // Tiles: a position's name, a material's part number, a safety group's number over its name.
    static script_grid_column_table<position> position_tiles();
    static script_grid_column_table<material_item> material_tiles();
    static script_grid_column_table<DataModels::material_safety_group_item> material_safety_group_tiles();
    static script_grid_column_table<DataModels::position_safety_group_item> position_safety_group_tiles();

    // The column a click on `tag` sorts by; none for an unknown tag or a swatch.
    template <class Row>
    static const script_grid_column<Row>* find_sortable(script_grid_column_table<Row> columns, std::string_view tag)
    {
        for (const auto& column : columns) {
            if (column.tag == tag && column.sortable()) {
                return &column;
            }
        }
        return nullptr;
    }
};

}  // namespace Skorvan
