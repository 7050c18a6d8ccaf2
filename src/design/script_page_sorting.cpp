// The grids' column sorting: a click on a column's header moves that column through ascending,
// descending and back to the list's own order. One column sorts a view at a time, rows with equal
// values keep their list order, and every grid showing the view shows the same mark.

#include "design/script_grid_columns.h"
#include "design/script_page.h"
#include "model/merge_cultures.h"

#include <initializer_list>

namespace Skorvan {

namespace {

using DataModels::SortDirection;

template <class Row, class Sort>
void sort_view(collection_view<Row>& view, script_grid_column_table<Row> columns, Sort& sort,
               std::string_view column_tag, script_page_view_interface* page_view,
               std::initializer_list<std::string_view> grids)
{
    const auto* column = script_grid_columns::find_sortable(columns, column_tag);
    if (column != nullptr) {
        const grid_sort_direction current = sort.column_tag == column_tag ? sort.direction : grid_sort_direction::none;
        sort.direction = next_grid_sort_direction(current);
        sort.column_tag = sort.direction == grid_sort_direction::none ? std::string() : std::string(column_tag);
        const SortDirection direction =
            sort.direction == grid_sort_direction::descending ? SortDirection::Descending : SortDirection::Ascending;
        if (sort.direction == grid_sort_direction::none) {
            view.clear_sort();
        } else if (column->number != nullptr) {
            view.sort_by_number(sort.column_tag, column->number, direction);
        } else {
            // Texts in the order of the user's culture.
            view.sort_by_text(sort.column_tag, column->text, direction, DataModels::merge_cultures::lookup()->current());
        }
    }
    // A click on a column that does not sort (the colours) still leaves the marks as they are.
    if (page_view == nullptr) {
        return;
    }
    for (const std::string_view grid : grids) {
        page_view->set_sort_indicator(grid, sort.column_tag, sort.direction);
    }
}

}  // namespace

void script_page::firing_units_grid_sorting(std::string_view column_tag)
{
    sort_view(firing_units_list_view_, script_grid_columns::firing_units(), firing_units_sort_, column_tag, view(),
              {"firing_units_data_grid"});
}

// The positions view also feeds the positions tiles, which have no header.
void script_page::positions_data_grid_sorting(std::string_view column_tag)
{
    sort_view(positions_list_view_, script_grid_columns::positions(), positions_sort_, column_tag, view(),
              {"positions_data_grid", "positions_print_data_grid"});
}

void script_page::material_position_grid_sorting(std::string_view column_tag)
{
    sort_view(material_position_list_view_, script_grid_columns::material_positions(), material_position_sort_,
              column_tag, view(), {"material_position_data_grid"});
}

void script_page::mortar_pick_list_grid_sorting(std::string_view column_tag)
{
    sort_view(mortar_pick_list_view_, script_grid_columns::mortar_pick_list(), mortar_pick_list_sort_, column_tag,
              view(), {"mortar_pick_list_data_grid"});
}

void script_page::classification_weights_grid_sorting(std::string_view column_tag)
{
    sort_view(classification_weights_view_, script_grid_columns::classification_weights(),
              classification_weights_sort_, column_tag, view(), {"classification_weights_data_grid"});
}

void script_page::pick_list_grid_sorting(std::string_view column_tag)
{
    sort_view(pick_list_view_, script_grid_columns::pick_list(), pick_list_sort_, column_tag, view(),
              {"pick_list_data_grid"});
}

void script_page::obsolete_wiring_connections_grid_sorting(std::string_view column_tag)
{
    sort_view(obsolete_wiring_connections_list_view_, script_grid_columns::obsolete_wiring_connections(),
              obsolete_wiring_connections_sort_, column_tag, view(), {"obsolete_wiring_connections_data_grid"});
}

void script_page::wiring_connections_grid_sorting(std::string_view column_tag)
{
    sort_view(wiring_connections_list_view_, script_grid_columns::wiring_connections(), wiring_connections_sort_,
              column_tag, view(), {"wiring_connections_data_grid"});
}

void script_page::materials_data_grid_sorting(std::string_view column_tag)
{
    sort_view(material_items_view_, script_grid_columns::materials(), materials_sort_, column_tag, view(),
              {"materials_data_grid", "sequence_positions_cue_materials_data_grid"});
}

// The cues view starts on "cue_time" without a mark; the first click replaces that order, and
// the third gives the cue list's own order back.
void script_page::cues_data_grid_sorting(std::string_view column_tag)
{
    sort_view(script_cue_list_view_, script_grid_columns::cues(), cues_sort_, column_tag, view(), {"cues_data_grid"});
}

}  // namespace Skorvan
