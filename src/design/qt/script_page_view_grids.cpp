// The page's grids and grid views: the lists they show and their sort marks.

#include "design/qt/script_grid_model.h"
#include "design/qt/script_grid_roles.h"
#include "design/qt/script_page_view.h"
#include "design/script_grid_columns.h"
#include "materials/qt/colour_swatch_delegate.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

namespace Skorvan {

namespace {

using selection = QAbstractItemView::SelectionMode;

// The text under the cues grid that counts the cues it shows.
constexpr std::string_view cue_count_element = "cue_count_text_block";

// Puts the rows under the widget; the widget's old selection model goes with its old model.
template <class Rows, class Row>
void show_rows(QAbstractItemView& widget, const Rows& rows, script_grid_column_table<Row> columns, selection mode)
{
    auto* model = new script_grid_model<Row>(rows, columns, &widget);
    QItemSelectionModel* old_selection = widget.selectionModel();
    widget.setModel(model);
    delete old_selection;
    widget.setSelectionBehavior(QAbstractItemView::SelectRows);
    widget.setSelectionMode(mode);
}

}  // namespace

// Grids whose commands take several rows (labels, adding materials and positions, removing the
// sequence's positions and materials, a material's or position's safety groups) select several;
// the part-number select takes the one row of sequence_positions_cue_materials_data_grid, the cue
// grid fills the editor from one cue, and a position or safety group is edited one at a time.
void script_page_view::set_item_sources(const script_page_item_sources& sources)
{
    const auto bind = [this](std::string_view name, const auto& rows, auto columns, selection mode) {
        auto* widget = qobject_cast<QAbstractItemView*>(element(name));
        if (widget == nullptr) {
            lacks(name, "set_item_sources");
            return;
        }
        show_rows(*widget, rows, columns, mode);
    };
    const selection several = QAbstractItemView::ExtendedSelection;
    const selection toggled = QAbstractItemView::MultiSelection;  // tiles of a safety-group mask
    const selection one = QAbstractItemView::SingleSelection;
    using columns = script_grid_columns;

    bind("firing_units_data_grid", sources.firing_units_list_view, columns::firing_units(), several);
    bind("positions_print_data_grid", sources.positions_list_view, columns::positions_print(), several);
    bind("material_position_data_grid", sources.material_position_list_view, columns::material_positions(), several);
    bind("mortar_pick_list_data_grid", sources.mortar_pick_list_view, columns::mortar_pick_list(), several);
    bind("classification_weights_data_grid", sources.classification_weights_view, columns::classification_weights(),
         several);
    bind("pick_list_data_grid", sources.pick_list_view, columns::pick_list(), several);
    bind("obsolete_wiring_connections_data_grid", sources.obsolete_wiring_connections_list_view,
         columns::obsolete_wiring_connections(), several);
    bind("wiring_connections_data_grid", sources.wiring_connections_list_view, columns::wiring_connections(), several);
    bind("sequence_position_selection_grid_view", sources.sequence_positions_list, columns::position_tiles(), several);
    bind("positions_data_grid", sources.positions_list_view, columns::positions(), several);
    bind("material_selection_grid_view", sources.sequence_materials_list, columns::material_tiles(), several);
    bind("materials_data_grid", sources.material_items_view, columns::materials(), several);
    bind("sequence_positions_cue_safety_group_grid_view", sources.material_safety_group_defaults,
         columns::material_safety_group_tiles(), toggled);
    bind("sequence_positions_cue_materials_data_grid", sources.material_items_view, columns::materials(), one);
    bind("cues_data_grid", sources.script_cue_list_view, columns::cues(), one);
    bind("position_safety_group_grid_view", sources.position_script_safety_groups,
         columns::position_safety_group_tiles(), toggled);
    bind("script_positions_group_grid_view", sources.positions_list_view, columns::position_tiles(), one);
    bind("safety_group_grid_view", sources.position_script_safety_groups, columns::position_safety_group_tiles(), one);

    for (const std::string_view name : {"materials_data_grid", "sequence_positions_cue_materials_data_grid"}) {
        if (auto* grid = qobject_cast<QTableView*>(element(name))) {
            grid->setItemDelegateForColumn(static_cast<int>(columns::materials_swatch_column),
                                           new colour_swatch_delegate(script_grid_swatch_role, grid));
        }
    }
}

void script_page_view::set_cue_count(std::size_t count)
{
    if (auto* label = qobject_cast<QLabel*>(element(cue_count_element))) {
        label->setText(QString::number(count));
    } else {
        lacks(cue_count_element, "set_cue_count");
    }
}

// The page marks the column; the header itself never sorts the model.
void script_page_view::set_sort_indicator(std::string_view element, std::string_view column_tag,
                                          grid_sort_direction order)
{
    auto* grid = qobject_cast<QTableView*>(this->element(element));
    if (grid == nullptr || grid->model() == nullptr) {
        lacks(element, "set_sort_indicator");
        return;
    }
    QHeaderView* header = grid->horizontalHeader();
    const QString tag = QString::fromUtf8(column_tag.data(), static_cast<qsizetype>(column_tag.size()));
    int column = -1;
    for (int i = 0; i < grid->model()->columnCount(); ++i) {
        if (grid->model()->headerData(i, Qt::Horizontal, script_grid_column_tag_role).toString() == tag) {
            column = i;
        }
    }
    if (order == grid_sort_direction::none || column < 0) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicator(column, order == grid_sort_direction::ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
}

}  // namespace Skorvan
