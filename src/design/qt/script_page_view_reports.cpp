// The "Wiring and reports" tab: one tab per report grid with its print buttons, and under them
// the wiring and export commands every report tab shares.

#include "design/qt/script_data_grid.h"
#include "design/qt/script_page_view_parts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace Skorvan {

namespace {

// Fills one outer page with a tab widget of report pages and two rows of commands below it,
// storing the grids, buttons and fields in controls_ for the other members of the view. A local
// helper makes a page with its grid and adds it to the inner tab widget; the caller then appends a
// row of controls, which lands under that grid. One page is put together by hand because its
// widgets are created in a different order. Both script_pivot and wiring_and_reports_pivot are
// used as they stand, so they must exist before the build runs.
constexpr int quantity_box_width = 60;

// What the helper hands back so that the caller can finish a page: the grid to store in controls_,
// the page as parent for further widgets, and the layout that takes the row of controls. The Qt
// object tree owns all three, so the struct can be copied or dropped freely.
struct report_tab {
    script_data_grid* grid;
    QWidget* page;
    QVBoxLayout* layout;
};

}  // namespace

// Call it once per view: a second call would add the same pages again and overwrite the pointers
// in controls_. Tabs appear in the order of the addTab calls, so moving a block moves its tab;
// firing units are added first and wiring eighth and last.
void script_page_view::build_wiring_and_reports()
{
    auto& e = controls_;
    QTabWidget* reports = e.wiring_and_reports_pivot;
    auto* tab = new QWidget(e.script_pivot);
    auto* tab_layout = new QVBoxLayout(tab);
    tab_layout->setContentsMargins(0, 4, 0, 4);
    reports->setDocumentMode(true);
    // The layout is already installed on tab, so this also makes the tab widget a child of tab.
    // Stretch 1 gives it the spare height, while the command rows added later have no stretch and
    // keep their natural height.
    tab_layout->addWidget(reports, 1);

    // A report tab: its grid over a row of its controls.
    const auto report = [&](const char* grid_name, const QString& title) {
        auto* page = new QWidget(reports);
        auto* layout = new QVBoxLayout(page);
        auto* grid = make<script_data_grid>(grid_name, page);
        // The grid takes the spare height of the page, and the row that the caller adds afterwards
        // stays as low as its buttons allow.
        layout->addWidget(grid, 1);
        reports->addTab(page, title);
        return report_tab{grid, page, layout};
    };

    const report_tab firing_units = report("firing_units_data_grid", QStringLiteral("Firing units"));
    e.firing_units_data_grid = firing_units.grid;
    e.firing_units_report_button =
        button("firing_units_report_button", QStringLiteral("Print report"), firing_units.page);
    e.firing_unit_labels_button =
        button("firing_unit_labels_button", QStringLiteral("Print labels"), firing_units.page);
    firing_units.layout->addLayout(row_of({e.firing_units_report_button, e.firing_unit_labels_button}));

    const report_tab positions = report("positions_print_data_grid", QStringLiteral("Positions"));
    e.positions_print_data_grid = positions.grid;
    e.position_labels_button = button("position_labels_button", QStringLiteral("Print labels"), positions.page);
    e.position_labels_quantity_per_text_block = text_box("position_labels_quantity_per_text_block", positions.page);
    // A line edit otherwise expands to fill its row, so the width is held at 60 pixels.
    e.position_labels_quantity_per_text_block->setFixedWidth(quantity_box_width);
    e.position_labels_quantity_per_err_image = error_image("position_labels_quantity_per_err_image", positions.page);
    positions.layout->addLayout(
        row_of({e.position_labels_button, caption(QStringLiteral("Labels per position"), positions.page),
                e.position_labels_quantity_per_text_block, e.position_labels_quantity_per_err_image}));

    const report_tab material_positions = report("material_position_data_grid", QStringLiteral("Materials"));
    e.material_position_data_grid = material_positions.grid;
    e.material_position_report_button =
        button("material_position_report_button", QStringLiteral("Print report"), material_positions.page);
    e.material_position_labels_button =
        button("material_position_labels_button", QStringLiteral("Print labels"), material_positions.page);
    material_positions.layout->addLayout(
        row_of({e.material_position_report_button, e.material_position_labels_button}));

    const report_tab mortars = report("mortar_pick_list_data_grid", QStringLiteral("Mortars"));
    e.mortar_pick_list_data_grid = mortars.grid;
    e.mortar_pick_list_report_button =
        button("mortar_pick_list_report_button", QStringLiteral("Print report"), mortars.page);
    // The wiring page has a checkbox with the same text. The two are separate widgets with
    // separate fields in controls_, and nothing in this method ties their states together.
    e.mortar_descriptive_angles_checkbox = make<QCheckBox>("mortar_descriptive_angles_checkbox", mortars.page);
    e.mortar_descriptive_angles_checkbox->setText(QStringLiteral("Descriptive angles"));
    mortars.layout->addLayout(row_of({e.mortar_pick_list_report_button, e.mortar_descriptive_angles_checkbox}));

    // The button comes before its grid in the page's order; it sits under it all the same.
    auto* weights_page = new QWidget(reports);
    auto* weights_layout = new QVBoxLayout(weights_page);
    e.classification_weights_report_button =
        button("classification_weights_report_button", QStringLiteral("Print report"), weights_page);
    e.classification_weights_data_grid = make<script_data_grid>("classification_weights_data_grid", weights_page);
    weights_layout->addWidget(e.classification_weights_data_grid, 1);
    weights_layout->addLayout(row_of({e.classification_weights_report_button}));
    // The call stands between the mortars and the pick list blocks, which makes this the fifth
    // page added.
    reports->addTab(weights_page, QStringLiteral("Weights"));

    const report_tab pick_list = report("pick_list_data_grid", QStringLiteral("Pick list"));
    e.pick_list_data_grid = pick_list.grid;
    e.pick_list_report_button = button("pick_list_report_button", QStringLiteral("Print report"), pick_list.page);
    e.pick_list_total_material_price_text_block =
        text_block("pick_list_total_material_price_text_block", pick_list.page);
    pick_list.layout->addLayout(
        row_of({e.pick_list_report_button, caption(QStringLiteral("Total material price"), pick_list.page),
                e.pick_list_total_material_price_text_block}));

    const report_tab obsolete = report("obsolete_wiring_connections_data_grid", QStringLiteral("Obsolete"));
    e.obsolete_wiring_connections_data_grid = obsolete.grid;
    e.obsolete_wiring_report_button =
        button("obsolete_wiring_report_button", QStringLiteral("Print report"), obsolete.page);
    obsolete.layout->addLayout(row_of({e.obsolete_wiring_report_button}));

    const report_tab wiring = report("wiring_connections_data_grid", QStringLiteral("Wiring"));
    e.wiring_connections_data_grid = wiring.grid;
    e.wiring_report_button = button("wiring_report_button", QStringLiteral("Print report"), wiring.page);
    e.wiring_labels_button = button("wiring_labels_button", QStringLiteral("Print labels"), wiring.page);
    e.wiring_descriptive_angles_checkbox = make<QCheckBox>("wiring_descriptive_angles_checkbox", wiring.page);
    e.wiring_descriptive_angles_checkbox->setText(QStringLiteral("Descriptive angles"));
    wiring.layout->addLayout(
        row_of({e.wiring_report_button, e.wiring_labels_button, e.wiring_descriptive_angles_checkbox}));

    // Wiring up and the exports, whichever report is shown.
    e.wire_up_cues_button = button("wire_up_cues_button", QStringLiteral("Wire up cues"), tab);
    e.reset_wiring_button = button("reset_wiring_button", QStringLiteral("Reset wiring"), tab);
    e.save_firing_file_button = button("save_firing_file_button", QStringLiteral("Save firing file"), tab);
    e.print_cues_list_button = button("print_cues_list_button", QStringLiteral("Print cue list"), tab);
    e.firing_file_save_progress = progress_ring("firing_file_save_progress", tab);
    e.timecode_file_save_progress = progress_ring("timecode_file_save_progress", tab);
    e.save_timecode_file_button = button("save_timecode_file_button", QStringLiteral("Save timecode file"), tab);
    tab_layout->addLayout(row_of({e.wire_up_cues_button, e.reset_wiring_button, e.print_cues_list_button}));
    // Both progress widgets are created before the second save button, but the row sets each one
    // directly after the button it belongs to.
    tab_layout->addLayout(row_of({e.save_firing_file_button, e.firing_file_save_progress,
                                  e.save_timecode_file_button, e.timecode_file_save_progress}));

    // Having script_pivot as parent does not yet make tab a page of it; only addTab gives it a
    // header and a place among the pages.
    e.script_pivot->addTab(tab, QStringLiteral("Wiring and reports"));
}

}  // namespace Skorvan
