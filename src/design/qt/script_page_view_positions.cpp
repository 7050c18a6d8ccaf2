// The cues grid with its count, the Design tab's arrangement, the "Positions" tab (the script's
// positions and their safety groups) and the script's header above the tabs.

#include "design/qt/script_data_grid.h"
#include "design/qt/script_page_view_parts.h"
#include "design/qt/script_tile_view.h"
#include "platform/qt/error_image.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimeEdit>

#include <utility>

namespace Skorvan {

namespace {

// Minimum sizes in pixels: the header's text boxes may grow wider and the safety-group tiles
// taller.
constexpr int header_box_width = 90;
constexpr int tiles_height = 80;

}  // namespace

// Needs design_tab_ from an earlier section as parent. The grid starts without rows, which
// set_item_sources() binds later, and set_cue_count() writes the number into the label beside the
// caption. The grid takes the spare height, so the count line stays at the bottom.
void script_page_view::build_cues()
{
    auto& e = controls_;
    cues_box_ = new QWidget(design_tab_);
    auto* layout = new QVBoxLayout(cues_box_);
    e.cues_data_grid = make<script_data_grid>("cues_data_grid", cues_box_);
    e.cue_count_text_block = text_block("cue_count_text_block", cues_box_);
    layout->addWidget(e.cues_data_grid, 1);
    layout->addLayout(row_of({caption(QStringLiteral("Cues shown:"), cues_box_), e.cue_count_text_block}));
}

// The timeline, the editor and the cues one over the other, each share movable; the editor
// scrolls.
void script_page_view::arrange_design_tab()
{
    auto* layout = tight(new QVBoxLayout(design_tab_));
    auto* splitter = new QSplitter(Qt::Vertical, design_tab_);
    // Keeps a section from being dragged down to nothing; it stops at its minimum size.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(controls_.timeline_grid);
    auto* scroll = new QScrollArea(splitter);
    // The editor follows the width and height of the scroll area, and scroll bars appear only once
    // the area is smaller than the editor's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(sequence_editor_);
    splitter->addWidget(scroll);
    splitter->addWidget(cues_box_);
    // The indexes follow the order of the addWidget() calls above: 0 timeline, 1 editor, 2 cues.
    // Reordering the sections means reordering these weights too.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter);
    // Inserted at the front, whatever tabs exist by now. Inserting before the current tab leaves
    // that older tab selected, hence the explicit switch to index 0.
    controls_.script_pivot->insertTab(0, design_tab_, QStringLiteral("Design"));
    controls_.script_pivot->setCurrentIndex(0);
}

// Builds two panes that share the width 3 to 2. The tiles in the left pane mark the safety groups
// of a position, and those in the right pane pick the group to edit; set_item_sources() binds both
// views to the same list.
void script_page_view::build_script_positions_and_safety_groups()
{
    auto& e = controls_;
    auto* tab = new QWidget(e.script_pivot);
    auto* layout = new QHBoxLayout(tab);
    auto* positions = new QGroupBox(QStringLiteral("Positions"), tab);
    auto* groups = new QGroupBox(QStringLiteral("Safety groups"), tab);
    layout->addWidget(positions, 3);
    layout->addWidget(groups, 2);
    auto* positions_grid = new QGridLayout(positions);
    auto* groups_grid = new QGridLayout(groups);

    e.position_safety_group_grid_view = make<script_tile_view>("position_safety_group_grid_view", positions);
    // set_item_sources() sets the selection mode again when it binds the rows, so a change of mode
    // must be made there as well.
    e.position_safety_group_grid_view->setSelectionMode(QAbstractItemView::MultiSelection);
    e.position_safety_group_grid_view->setMinimumHeight(tiles_height);
    e.script_positions_group_grid_view = make<script_tile_view>("script_positions_group_grid_view", positions);
    e.script_positions_group_grid_view->setSelectionMode(QAbstractItemView::SingleSelection);
    e.script_position_add_change_button =
        button("script_position_add_change_button", QStringLiteral("Add or change"), positions);
    e.script_position_remove_button = button("script_position_remove_button", QStringLiteral("Remove"), positions);
    // Despite its name this is an editable line box, as are the other fields here named
    // text_block, so set_text() and text() treat it as a QLineEdit.
    e.script_position_height_text_block = text_box("script_position_height_text_block", positions);
    e.script_position_height_err_image = error_image("script_position_height_err_image", positions);
    // Has to be a suggestion box and not a plain text box, or set_suggestions() finds no completer
    // to fill.
    e.script_position_wiring_group_suggest_box = suggestion_box("script_position_wiring_group_suggest_box", positions);
    e.script_position_wiring_group_err_image = error_image("script_position_wiring_group_err_image", positions);
    e.script_position_name_text_block = text_box("script_position_name_text_block", positions);
    e.script_position_name_err_image = error_image("script_position_name_err_image", positions);

    // Spans three columns to match the caption, field and error columns of the rows below.
    positions_grid->addWidget(e.script_positions_group_grid_view, 0, 0, 1, 3);
    add_field_row(*positions_grid, 1, QStringLiteral("Name"), e.script_position_name_text_block,
                  e.script_position_name_err_image);
    add_field_row(*positions_grid, 2, QStringLiteral("Wiring group"), e.script_position_wiring_group_suggest_box,
                  e.script_position_wiring_group_err_image);
    add_field_row(*positions_grid, 3, QStringLiteral("Height"), e.script_position_height_text_block,
                  e.script_position_height_err_image);
    add_field_row(*positions_grid, 4, QStringLiteral("Safety groups"), e.position_safety_group_grid_view);
    positions_grid->addLayout(row_of({e.script_position_add_change_button, e.script_position_remove_button}), 5, 0, 1,
                              3);
    // Spare height goes 3 to 1 to the position tiles and the safety-group tiles; the text rows
    // between them keep their natural height.
    positions_grid->setRowStretch(0, 3);
    positions_grid->setRowStretch(4, 1);

    e.safety_group_grid_view = make<script_tile_view>("safety_group_grid_view", groups);
    e.safety_group_grid_view->setSelectionMode(QAbstractItemView::SingleSelection);
    e.save_safety_group = button("save_safety_group", QStringLiteral("Save"), groups);
    e.safety_group_name_text_block = text_box("safety_group_name_text_block", groups);
    e.safety_group_name_err_image = error_image("safety_group_name_err_image", groups);
    e.safety_group_number_text_block = text_box("safety_group_number_text_block", groups);
    // Read-only stops typing, not code: set_text() can still show the number of a group.
    e.safety_group_number_text_block->setReadOnly(true);
    e.safety_group_number_err_image = error_image("safety_group_number_err_image", groups);

    groups_grid->addWidget(e.safety_group_grid_view, 0, 0, 1, 3);
    add_field_row(*groups_grid, 1, QStringLiteral("Number"), e.safety_group_number_text_block,
                  e.safety_group_number_err_image);
    add_field_row(*groups_grid, 2, QStringLiteral("Name"), e.safety_group_name_text_block,
                  e.safety_group_name_err_image);
    groups_grid->addLayout(row_of({e.save_safety_group}), 3, 0, 1, 3);
    groups_grid->setRowStretch(0, 1);

    e.script_pivot->addTab(tab, QStringLiteral("Positions"));
}

// The header sits above the tabs although the page makes it last.
void script_page_view::build_script_header()
{
    auto& e = controls_;
    auto* header = new QWidget(this);
    // Named but not kept, so element("script_header") returns null.
    header->setObjectName(QStringLiteral("script_header"));
    auto* rows = tight(new QGridLayout(header));
    e.show_date_picker = make<QDateEdit>("show_date_picker", header);
    e.show_date_picker->setDate(QDate::currentDate());
    e.show_date_picker->setCalendarPopup(true);
    e.show_time_picker = make<QTimeEdit>("show_time_picker", header);
    // Shows seconds because set_text() and text() exchange the time as HH:mm:ss.
    e.show_time_picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    e.show_time_picker->setTime(QTime(21, 0));

    // A text box with its error mark.
    const auto boxed = [&](const char* name, const char* mark) {
        auto* box = text_box(name, header);
        box->setMinimumWidth(header_box_width);
        return std::pair{box, error_image(mark, header)};
    };
    // The boxes are made in this order, but their place on screen comes from the array below,
    // where the title is first.
    std::tie(e.client_text_block, e.client_err_image) = boxed("client_text_block", "client_err_image");
    std::tie(e.location_text_block, e.location_err_image) = boxed("location_text_block", "location_err_image");
    std::tie(e.script_title_text_block, e.script_title_err_image) =
        boxed("script_title_text_block", "script_title_err_image");
    e.script_title_text_block->setPlaceholderText(QStringLiteral("Script title"));
    const std::pair<QString, std::pair<QLineEdit*, QLabel*>> boxes[] = {
        {QStringLiteral("Title"), {e.script_title_text_block, e.script_title_err_image}},
        {QStringLiteral("Client"), {e.client_text_block, e.client_err_image}},
        {QStringLiteral("Location"), {e.location_text_block, e.location_err_image}},
    };
    int column = 0;
    // Each field takes three columns: caption, stretching box, error image. Title gets 0 to 2,
    // Client 3 to 5 and Location 6 to 8, so column ends at 9, the span the second row uses below.
    for (const auto& [label, field] : boxes) {
        rows->addWidget(caption(label, header), 0, column++);
        rows->addWidget(field.first, 0, column);
        rows->setColumnStretch(column++, 1);
        rows->addWidget(field.second, 0, column++);
    }

    e.save_script = button("save_script", QStringLiteral("Save"), header);
    e.close_script = button("close_script", QStringLiteral("Close"), header);
    auto* second = row_of({caption(QStringLiteral("Show"), header), e.show_date_picker, e.show_time_picker});
    // Added after the stretch that ends row_of(), so Save and Close sit at the right, away from
    // the date and time.
    second->addWidget(e.save_script);
    second->addWidget(e.close_script);
    rows->addLayout(second, 1, 0, 1, column);
    // Relies on the constructor having given the page a QVBoxLayout, as the cast is unchecked.
    // Index 0 puts the header above the script pivot, which was added earlier.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header);
}

}  // namespace Skorvan
