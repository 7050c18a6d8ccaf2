/*
 * Builds the widgets of the materials page and stands between them and a materials_page, which
 * makes the decisions. The user's acts become calls on page_, and the page answers through the
 * setters, which find editor widgets by field, grid columns by tag and media by index. The widgets
 * are made first and page_ last, because the page writes to them while it is being constructed.
 * Setters of the switch box, the tiles and the swatches block signals so that their writes do not
 * return as the user's acts; field texts do return, marked as not typed.
 */
#include "materials/qt/materials_page_view.h"

#include "materials/materials_grid_columns.h"
#include "materials/qt/colour_brush_qt.h"
#include "materials/qt/colour_swatch_delegate.h"
#include "materials/qt/materials_table_model.h"
#include "materials/qt/media_flip_view.h"
#include "materials/qt/safety_group_tile_view.h"
#include "materials/qt/safety_group_tiles_model.h"
#include "platform/qt/icon_glyphs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStringListModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

using field = material_editor_field;

constexpr int error_image_size = 16;
constexpr int swatch_column_width = 70;
constexpr int label_width = 160;

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The six database and stock-link buttons and their two glyphs.
struct glyph_button {
    // Also the Qt object name, by which build_commands finds the button again to connect it.
    const char* name;
    char32_t first;
    char32_t second;
    const char* tool_tip;
    // Changes the database list, so it is off while every material is updated from its link.
    bool changes_list;
};

// Clearing the database stands apart, at the far end of the bar, so that it is not pressed for
// its neighbour "save".
constexpr std::array<glyph_button, 6> database_buttons{{
    {"save_materials", U'\uF259', U'\uE74E', "Save the materials database to its file", false},
    {"import_materials", U'\uF259', U'\uE8B5', "Import materials from a file and merge them into the database", true},
    {"export_materials", U'\uF259', U'\uEDE1', "Export the materials database to a file", false},
    {"stock_link_update_materials", U'\uE753', U'\uE8B5', "Update every material from its stock link", true},
    {"stock_link_file_write_materials", U'\uEDE1', U'\uE753', "Write a stock link file of the database", false},
    {"clear_database", U'\uF259', U'\uE74D', "Clear the materials database (asks first)", true},
}};
constexpr std::string_view set_apart_button = "clear_database";
constexpr int set_apart_spacing = 48;

// Turns Qt's list of selected indexes into one flag per row, the same shape that
// set_safety_group_selection takes. With five rows of which 1 and 3 are selected the result is
// false, true, false, true, false.
std::vector<bool> selected_rows(const QItemSelectionModel& selection, int count)
{
    std::vector<bool> selected(static_cast<std::size_t>(count), false);
    for (const QModelIndex& index : selection.selectedIndexes()) {
        if (index.row() >= 0 && index.row() < count) {
            selected[static_cast<std::size_t>(index.row())] = true;
        }
    }
    return selected;
}

}  // namespace

// The build functions fill the members that the setters use later, so all of them must run before
// page_ is made. Their handlers use page_ when they are called, not when they are connected.
materials_page_view::materials_page_view(const debug_log& dbg_log, materials_page::safety_group_list& material_safety_group_defaults,
                                         DataModels::material_db& material, materials_page_services services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("materials_page"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build_commands());

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(build_grid(material));
    pivot_ = new QTabWidget(split);
    pivot_->setObjectName(QStringLiteral("material_pivot"));
    // This tab must stay first, because show_editor_pivot selects index 0.
    pivot_->addTab(build_editor(), QStringLiteral("Material"));
    pivot_->addTab(build_safety_groups(material_safety_group_defaults), QStringLiteral("Safety groups"));
    pivot_->addTab(build_colours_and_media(), QStringLiteral("Colours and media"));
    split->addWidget(pivot_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // The sizes act as a ratio when the splitter has another width: at about 1600 pixels the grid
    // starts near 600 and the pivot near 1000, as far as their minimum sizes allow.
    split->setSizes({300, 500});
    layout->addWidget(split, 1);

    // From here on the page can call any setter, and does so inside its constructor, while page_
    // itself is still null.
    page_ = std::make_unique<materials_page>(dbg_log, material_safety_group_defaults, material, *this, services);
}

materials_page_view::~materials_page_view() = default;

QPushButton* materials_page_view::command_button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QWidget* materials_page_view::build_commands()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& spec : database_buttons) {
        // One side is a string_view, so this compares the characters and not the pointers.
        if (spec.name == set_apart_button) {
            row->addSpacing(set_apart_spacing);
        }
        // The button has no text; its two glyphs and the tool tip say what it does.
        QPushButton* button = command_button(bar, spec.name, {});
        button->setIcon(glyph_pair_icon(segoe_mdl2_assets, spec.first, spec.second));
        button->setIconSize(QSize(40, 20));
        button->setToolTip(QString::fromLatin1(spec.tool_tip));
        row->addWidget(button);
        if (spec.changes_list) {
            // Collects import, the update from stock links and clearing the database; build_editor
            // adds saving and deleting a material. set_list_commands_enabled switches the whole
            // list.
            list_commands_.push_back(button);
        }
    }
    // The names asked for below must match those in database_buttons: findChild returns null for a
    // name that is not on the bar.
    const auto find = [bar](const char* name) { return bar->findChild<QPushButton*>(QString::fromLatin1(name)); };
    connect(find("save_materials"), &QPushButton::clicked, this, [this] { page_->save_materials_pressed(); });
    connect(find("import_materials"), &QPushButton::clicked, this, [this] { page_->import_materials_pressed(); });
    connect(find("export_materials"), &QPushButton::clicked, this, [this] { page_->export_materials_pressed(); });
    connect(find("clear_database"), &QPushButton::clicked, this, [this] { page_->clear_database_pressed(); });
    connect(find("stock_link_update_materials"), &QPushButton::clicked, this, [this] { page_->stock_link_update_materials_pressed(); });
    connect(find("stock_link_file_write_materials"), &QPushButton::clicked, this,
            [this] { page_->stock_link_file_write_materials_pressed(); });

    progress_ = new QLabel(bar);
    progress_->setObjectName(QStringLiteral("stock_link_update_progress"));
    status_ = new QLabel(bar);
    status_->setObjectName(QStringLiteral("materials_status_text"));
    row->addSpacing(12);
    row->addWidget(progress_);
    row->addWidget(status_);
    row->addStretch();
    return bar;
}

// Sets up three layers: the table model over the database's items, a proxy that sorts, and the
// view. The proxy reorders rows without touching the database, so a row number from the view must
// be mapped back before it is used on the model.
QWidget* materials_page_view::build_grid(DataModels::material_db& material)
{
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("materials_data_grid"));
    grid_model_ = new materials_table_model(material.material_items, grid_);
    sorted_ = new QSortFilterProxyModel(grid_);
    sorted_->setSourceModel(grid_model_);
    // Sorting compares what the model gives under this role, which may differ from the text shown
    // in the cell.
    sorted_->setSortRole(materials_table_model::sort_role);
    sorted_->setSortLocaleAware(true);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Live shaping: a saved change moves its row under the current sort.
    sorted_->setDynamicSortFilter(true);
    // Column -1 means no sorting, so the rows start in the order of the source model.
    sorted_->sort(-1);
    grid_->setModel(sorted_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps Qt from sorting by itself on a header click. The click goes to the page as a column
    // tag, and the page decides the column and direction and answers through set_grid_sort.
    grid_->setSortingEnabled(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setItemDelegateForColumn(static_cast<int>(materials_grid_columns::swatch_column),
                                    new colour_swatch_delegate(materials_table_model::swatch_role, grid_));
    grid_->setColumnWidth(static_cast<int>(materials_grid_columns::swatch_column), swatch_column_width);

    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString tag = grid_model_->headerData(section, Qt::Horizontal, materials_table_model::tag_role).toString();
        page_->materials_data_grid_sorting(tag.toStdString());
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The clicked index counts rows as sorted. If the item at source row 7 is shown first, the
        // view reports row 0 and mapToSource turns it into 7.
        page_->materials_data_grid_DoubleTapped(grid_model_->material_at(sorted_->mapToSource(index).row()));
    });
    return grid_;
}

// Builds the box of one field with whatever its spec asks for: an error image, a completer, or
// neither. The widgets are stored in control(f), where the setters look them up; for a field
// without an image or suggestions those setters do nothing.
QWidget* materials_page_view::field_row(QWidget* parent, field f)
{
    const auto& spec = editor_field_spec(f);
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto& c = control(f);
    c.box = new QLineEdit(row);
    c.box->setObjectName(text_of(spec.control_name));
    c.box->setReadOnly(spec.control == editor_control_kind::read_only);
    layout->addWidget(c.box, 1);
    if (has_error_image(f)) {
        // The image carries no message: the field it stands beside says what is wrong.
        c.error_image = new QLabel(row);
        c.error_image->setObjectName(text_of(spec.error_image_name));
        c.error_image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(error_image_size, error_image_size));
        // Hidden until the page reports an error through set_field_error_visible.
        c.error_image->setVisible(false);
        layout->addWidget(c.error_image);
    }
    if (spec.control == editor_control_kind::suggest_box) {
        // The model and the completer are made together, so set_field_suggestions can test the
        // model alone. Replacing the model's string list is enough to change what the popup
        // offers.
        c.suggestions = new QStringListModel(row);
        c.completer = new QCompleter(c.suggestions, row);
        // The logic has chosen and ordered the suggestions; the popup shows them as they are.
        c.completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        c.box->setCompleter(c.completer);
    }
    // The page writes its first texts while it is being made, before it can be told of them.
    connect(c.box, &QLineEdit::textChanged, this, [this, f](const QString& text) {
        if (page_) {
            page_->editor_text_changed(f, text.toStdString(), false);
        }
    });
    // Typing is the change "while focused"; programmatic writes and chosen suggestions are not.
    connect(c.box, &QLineEdit::textEdited, this, [this, f](const QString& text) { page_->editor_text_changed(f, text.toStdString(), true); });
    return row;
}

// Puts a labelled row per field into one named widget, in the order given. The whole panel is the
// unit that is shown or hidden, so fields that switch items need must not share a panel with
// fields they do not use.
QWidget* materials_page_view::panel(QWidget* parent, const char* name, std::initializer_list<field> fields, bool hidden_for_switches)
{
    auto* stack = new QWidget(parent);
    stack->setObjectName(QString::fromLatin1(name));
    auto* form = new QFormLayout(stack);
    form->setContentsMargins(0, 0, 0, 0);
    for (const field f : fields) {
        // One width for every label, so the boxes of all panels line up.
        auto* label = new QLabel(text_of(editor_field_spec(f).label), stack);
        label->setFixedWidth(label_width);
        form->addRow(label, field_row(stack, f));
    }
    if (hidden_for_switches) {
        // The twelve panels passed with true end up here; the GUID, description and stock location
        // panels stay visible for switch items.
        non_switch_panels_.push_back(stack);
    }
    return stack;
}

// Lays out the Material tab: a scrolling column of panels, and below it a fixed row with save,
// delete and the message line. It also fills non_switch_panels_ through panel and adds its two
// record buttons to list_commands_.
QWidget* materials_page_view::build_editor()
{
    // The fields scroll; the record's commands stay in sight below them.
    auto* tab = new QWidget(this);
    auto* tab_column = new QVBoxLayout(tab);
    tab_column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("material_editor_scroll"));
    // The editor follows the width of the scroll area, which it must because the horizontal bar is
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_scroll_ = scroll;
    auto* editor = new QWidget(scroll);
    editor->setObjectName(QStringLiteral("material_editor"));
    auto* column = new QVBoxLayout(editor);

    column->addWidget(panel(editor, "guid_stack", {field::guid}, false));
    auto* switch_row = new QHBoxLayout();
    is_switch_ = new QCheckBox(QStringLiteral("Switch item (a switched output, not a firing)"), editor);
    is_switch_->setObjectName(QStringLiteral("is_switch_checkbox"));
    switch_row->addWidget(is_switch_);
    switch_row->addStretch();
    QPushButton* new_guid = command_button(editor, "new_guid", QStringLiteral("New GUID"));
    switch_row->addWidget(new_guid);
    column->addLayout(switch_row);
    column->addWidget(panel(editor, "description_stack", {field::part_number, field::type, field::description, field::label_description, field::duration}, false));
    column->addWidget(panel(editor, "classification_stack", {field::classification}, true));
    column->addWidget(panel(editor, "supplier_stack", {field::supplier, field::supplier_part_number}, true));
    column->addWidget(panel(editor, "manufacturer_stack", {field::manuf, field::manuf_part_number}, true));
    column->addWidget(panel(editor, "weights_stack", {field::gross_weight, field::net_explosive_weight}, true));
    column->addWidget(panel(editor, "projectile_info_stack", {field::calibre, field::shots, field::projectile_mass, field::projectile_diameter}, true));
    column->addWidget(panel(editor, "burst_diameter_stack", {field::burst_diameter}, true));
    column->addWidget(panel(editor, "lift_time_stack", {field::lift_time}, true));
    column->addWidget(panel(editor, "muzzle_velocity_stack", {field::muzzle_velocity}, true));
    column->addWidget(panel(editor, "mortars_stack", {field::mortar_count}, true));
    column->addWidget(panel(editor, "price_and_stock_stack", {field::unit_price, field::stock_level}, true));
    column->addWidget(panel(editor, "stock_link_stack", {field::stock_link, field::stock_link_id}, true));

    auto* id_buttons = new QWidget(editor);
    auto* id_row = new QHBoxLayout(id_buttons);
    id_row->setContentsMargins(0, 0, 0, 0);
    id_row->addWidget(new QLabel(QStringLiteral("ID from"), id_buttons));
    // Pairs a button with the page method it calls, so that the four buttons share one loop.
    struct id_source {
        const char* name;
        const char* text;
        completion<void> (materials_page::*handler)();
    };
    for (const auto& source : {id_source{"stock_link_id_set_from_guid", "GUID", &materials_page::stock_link_id_set_from_guid_pressed},
                               id_source{"stock_link_id_set_from_pn", "Part no.", &materials_page::stock_link_id_set_from_pn_pressed},
                               id_source{"stock_link_id_set_from_spn", "Supplier no.", &materials_page::stock_link_id_set_from_spn_pressed},
                               id_source{"stock_link_id_set_from_mpn", "Maker no.", &materials_page::stock_link_id_set_from_mpn_pressed}}) {
        QPushButton* button = command_button(id_buttons, source.name, QString::fromLatin1(source.text));
        // The member pointer is copied into the lambda, as source ends with the loop pass, and is
        // applied to page_ at the click, when the page exists.
        connect(button, &QPushButton::clicked, this, [this, handler = source.handler] { ((*page_).*handler)(); });
        id_row->addWidget(button);
    }
    id_row->addStretch();
    QWidget* link_updated = panel(editor, "stock_link_stack2", {field::stock_link_last_updated}, true);
    QPushButton* update = command_button(link_updated, "stock_link_update", QStringLiteral("Update from stock link"));
    // The cast holds because panel gives its widget a QFormLayout; a change of layout there has to
    // be followed here.
    auto* link_form = static_cast<QFormLayout*>(link_updated->layout());
    link_form->addRow(QString(), update);
    // The ID buttons were made as children of the editor; adding the row moves them into this
    // panel. They and the update button are thus hidden together with it for switch items.
    link_form->addRow(id_buttons);
    column->addWidget(link_updated);
    column->addWidget(panel(editor, "stock_location_stack", {field::stock_location}, false));

    column->addStretch();
    scroll->setWidget(editor);
    tab_column->addWidget(scroll, 1);

    auto* record_row = new QHBoxLayout();
    record_row->setContentsMargins(6, 0, 6, 6);
    QPushButton* save = command_button(tab, "save_material", QStringLiteral("Save material"));
    QPushButton* remove = command_button(tab, "delete_material", QStringLiteral("Delete material"));
    record_row->addWidget(save);
    record_row->addWidget(remove);
    editor_message_ = new QLabel(tab);
    editor_message_->setObjectName(QStringLiteral("material_editor_message"));
    // A label otherwise guesses whether its text is markup, so a message that contains tags would
    // be formatted instead of shown as written.
    editor_message_->setTextFormat(Qt::PlainText);
    editor_message_->setStyleSheet(QStringLiteral("color: #c50f1f; font-weight: bold;"));
    editor_message_->setVisible(false);
    record_row->addSpacing(12);
    record_row->addWidget(editor_message_, 1);
    tab_column->addLayout(record_row);
    list_commands_.push_back(save);
    list_commands_.push_back(remove);

    connect(new_guid, &QPushButton::clicked, this, [this] { page_->new_guid_pressed(); });
    connect(save, &QPushButton::clicked, this, [this] { page_->save_material_pressed(); });
    connect(remove, &QPushButton::clicked, this, [this] { page_->delete_material_pressed(); });
    connect(update, &QPushButton::clicked, this, [this] { page_->stock_link_update_pressed(); });
    // Hears the user's clicks but not set_is_switch_checked, which blocks the signal while it
    // writes.
    connect(is_switch_, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            page_->is_switch_checkbox_checked();
        } else {
            page_->is_switch_checkbox_unchecked();
        }
    });
    return tab;
}

// Shows the safety groups as tiles of which several can be selected at once. Tile rows follow the
// order of the model, and the flags exchanged with the page are counted by those rows.
QWidget* materials_page_view::build_safety_groups(materials_page::safety_group_list& groups)
{
    tiles_ = make_safety_group_tile_view(this, new safety_group_tiles_model<DataModels::material_safety_group_item>(groups),
                                         QAbstractItemView::MultiSelection);
    connect(tiles_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Sends the state of all tiles rather than the change that Qt reports, so the page needs
        // no earlier selection to make sense of it.
        page_->safety_group_grid_view_SelectionChanged(selected_rows(*tiles_->selectionModel(), tiles_->model()->rowCount()));
    });
    return tiles_;
}

// Builds the third tab: the picker and the list of swatches above, the media flip view and its
// buttons below. The buttons pass no position; the page knows the current colour and medium from
// the selection callbacks connected here.
QWidget* materials_page_view::build_colours_and_media()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);

    column->addWidget(new QLabel(QStringLiteral("Predominant colours"), page));
    auto* colour_row = new QHBoxLayout();
    colour_picker_ = command_button(page, "predominant_colour_picker", QStringLiteral("Colour..."));
    colour_row->addWidget(colour_picker_);
    QPushButton* add = command_button(page, "main_colour_add", QStringLiteral("Add"));
    QPushButton* remove = command_button(page, "main_colour_remove", QStringLiteral("Remove"));
    QPushButton* up = command_button(page, "main_colour_move_up", QStringLiteral("Up"));
    QPushButton* down = command_button(page, "main_colour_move_down", QStringLiteral("Down"));
    for (QPushButton* button : {add, remove, up, down}) {
        colour_row->addWidget(button);
    }
    colour_row->addStretch();
    column->addLayout(colour_row);
    colours_ = new QListWidget(page);
    colours_->setObjectName(QStringLiteral("main_colours_list"));
    colours_->setFlow(QListView::LeftToRight);
    colours_->setFixedHeight(44);
    column->addWidget(colours_);

    column->addWidget(new QLabel(QStringLiteral("Media"), page));
    media_ = new media_flip_view(std::string(material_media_editor::video_page_address), page);
    column->addWidget(media_, 1);
    auto* media_row = new QHBoxLayout();
    QPushButton* add_file = command_button(page, "add_media_file", QStringLiteral("Add file..."));
    QPushButton* add_url = command_button(page, "add_media_url", QStringLiteral("Add URL..."));
    QPushButton* add_id = command_button(page, "add_media_yt_id", QStringLiteral("Add video ID..."));
    QPushButton* remove_media = command_button(page, "remove_media", QStringLiteral("Remove"));
    for (QPushButton* button : {add_file, add_url, add_id, remove_media}) {
        media_row->addWidget(button);
    }
    media_row->addStretch();
    column->addLayout(media_row);

    connect(colour_picker_, &QPushButton::clicked, this, [this] { pick_colour(); });
    connect(add, &QPushButton::clicked, this, [this] { page_->main_colour_add_pressed(); });
    connect(remove, &QPushButton::clicked, this, [this] { page_->main_colour_remove_pressed(); });
    connect(up, &QPushButton::clicked, this, [this] { page_->main_colour_move_up_pressed(); });
    connect(down, &QPushButton::clicked, this, [this] { page_->main_colour_move_down_pressed(); });
    connect(colours_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt reports a lost selection as row -1, which becomes an empty optional; row 0 is a real
        // choice and stays 0.
        page_->main_colours_selection_changed(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
    });
    connect(add_file, &QPushButton::clicked, this, [this] { page_->add_media_file_pressed(); });
    connect(add_url, &QPushButton::clicked, this, [this] { page_->add_media_url_pressed(); });
    connect(add_id, &QPushButton::clicked, this, [this] { page_->add_media_yt_id_pressed(); });
    connect(remove_media, &QPushButton::clicked, this, [this] { page_->remove_media_pressed(); });
    // The flip view reports through these two callbacks instead of Qt signals: a flip gives the
    // position of the element, a request to play gives an id.
    media_->flipped = [this](std::size_t index) { page_->media_flip_view_selection_changed(index); };
    media_->play_requested = [this](std::uint64_t id) { page_->media_video_play_requested(id); };
    return page;
}

// Opens the dialog on the current picker colour and returns at once; the choice arrives later
// through colorSelected. Cancelling raises no such signal, so the page then keeps its colour.
// picker_colour_ is not changed here but when the page calls set_picker_colour.
void materials_page_view::pick_colour()
{
    auto* dialog = new QColorDialog(to_qcolor(picker_colour_), this);
    dialog->setObjectName(QStringLiteral("predominant_colour_dialog"));
    dialog->setOption(QColorDialog::ShowAlphaChannel, true);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    // The dialog is made anew for each press and deletes itself when closed, so that closed ones
    // do not gather as children of the page.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this,
            [this](const QColor& colour) { page_->predominant_colour_picker_changed(static_cast<std::uint32_t>(colour.rgba())); });
    dialog->open();
}

// Not blocked: a text that differs from the one in the box raises textChanged and reaches the page
// as a change that was not typed. Writing the same text again raises nothing, which ends any echo
// between page and box.
void materials_page_view::set_field_text(field f, const std::string& text)
{
    control(f).box->setText(QString::fromStdString(text));
}

void materials_page_view::set_field_error_visible(field f, bool visible)
{
    if (QLabel* image = control(f).error_image) {
        image->setVisible(visible);
    }
}

void materials_page_view::set_field_suggestions(field f, const std::vector<std::string>& suggestions)
{
    auto& c = control(f);
    if (c.suggestions == nullptr) {
        return;
    }
    QStringList list;
    for (const auto& suggestion : suggestions) {
        list << QString::fromStdString(suggestion);
    }
    c.suggestions->setStringList(list);
    // An open popup is closed when nothing is left to offer. A closed one is opened just for the
    // box that has the focus, so that filling the editor with a record does not open popups over
    // fields the user is not in.
    if (list.isEmpty()) {
        c.completer->popup()->hide();
    } else if (c.box->hasFocus() && !c.completer->popup()->isVisible()) {
        c.completer->complete();
    }
}

void materials_page_view::set_is_switch_checked(bool checked)
{
    const QSignalBlocker quiet(is_switch_);
    is_switch_->setChecked(checked);
}

void materials_page_view::set_non_switch_panels_visible(bool visible)
{
    for (QWidget* stack : non_switch_panels_) {
        stack->setVisible(visible);
    }
}

// Makes the tiles match the flags, starting from an empty selection. The loop ends at the shorter
// of the two: with 6 tiles and 4 flags, tiles 4 and 5 stay unselected.
void materials_page_view::set_safety_group_selection(const std::vector<bool>& selected)
{
    QItemSelectionModel* selection = tiles_->selectionModel();
    // The tile view learns of selection changes through the same signals that are blocked here, so
    // it does not repaint on its own; the update at the end does that.
    const QSignalBlocker quiet(selection);
    selection->clearSelection();
    for (int row = 0; row < tiles_->model()->rowCount() && static_cast<std::size_t>(row) < selected.size(); ++row) {
        if (selected[static_cast<std::size_t>(row)]) {
            selection->select(tiles_->model()->index(row, 0), QItemSelectionModel::Select);
        }
    }
    tiles_->viewport()->update();
}

void materials_page_view::show_editor_pivot()
{
    pivot_->setCurrentIndex(0);
}

// Brings a field into sight within the Material tab but does not change tabs; show_editor_pivot
// does that.
void materials_page_view::focus_field(field f)
{
    QLineEdit* box = control(f).box;
    if (box == nullptr) {
        return;
    }
    // A layout not yet run would place the box at the top: scroll once its position is known.
    editor_scroll_->widget()->adjustSize();
    editor_scroll_->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the first key typed replaces it.
    box->selectAll();
}

void materials_page_view::set_editor_message(const std::optional<std::string>& text)
{
    editor_message_->setVisible(text.has_value());
    editor_message_->setText(text ? QString::fromStdString(*text) : QString());
}

void materials_page_view::set_colour_swatches(const std::vector<std::uint32_t>& colours)
{
    // Clearing and refilling the list can move its current row, and without the block the page
    // would hear those moves as choices of the user.
    const QSignalBlocker quiet(colours_);
    colours_->clear();
    for (const std::uint32_t argb : colours) {
        // The spaces carry no meaning; they give the item the width that its background needs to
        // be seen as a swatch.
        auto* swatch = new QListWidgetItem(QString(15, QLatin1Char(' ')), colours_);
        swatch->setBackground(QBrush(to_qcolor(argb)));
        swatch->setData(Qt::UserRole, argb);
    }
    // Leaves no swatch current. As the signal is blocked, the page is not told and has to count
    // its own selection as cleared.
    colours_->setCurrentRow(-1);
}

// Remembers the colour for the next opening of the dialog and shows it on the button. The name
// includes alpha first, so 0xFF102030 becomes #ff102030.
void materials_page_view::set_picker_colour(std::uint32_t argb)
{
    picker_colour_ = argb;
    const QColor colour = to_qcolor(argb);
    colour_picker_->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name(QColor::HexArgb)));
}

void materials_page_view::clear_media()
{
    media_->clear();
}

void materials_page_view::add_media(const material_media_element& element)
{
    media_->add(element);
}

void materials_page_view::replace_media(std::size_t index, const material_media_element& element)
{
    media_->replace(index, element);
}

void materials_page_view::remove_media(std::size_t index)
{
    media_->remove(index);
}

// The index counts elements in the order of the flip view, so adding, replacing and removing must
// reach it in the same order as in the page's own list.
void materials_page_view::show_media(std::optional<std::size_t> index)
{
    media_->show_element(index);
}

// Applies the sort the page decided on: the arrow in the header and the order in the proxy are set
// separately, since Qt's own header sorting is off. For example, a known tag with descending puts
// the arrow on that column and sorts it from high to low.
void materials_page_view::set_grid_sort(const std::string& column_tag, grid_sort_direction direction)
{
    QHeaderView* header = grid_->horizontalHeader();
    const int column = materials_table_model::column_of(column_tag);
    // column_of gives a negative number for a tag that is not a column, which is treated like no
    // sort: the arrow goes and the database order returns.
    if (direction == grid_sort_direction::none || column < 0) {
        header->setSortIndicatorShown(false);
        sorted_->sort(-1);  // the database's own order
        return;
    }
    const Qt::SortOrder order = direction == grid_sort_direction::ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    sorted_->sort(column, order);
}

// Covers buttons from both the command bar and the editor, so neither saving nor deleting a record
// can be pressed while the list is being updated.
void materials_page_view::set_list_commands_enabled(bool enabled)
{
    for (QPushButton* button : list_commands_) {
        button->setEnabled(enabled);
    }
}

// Without a text the label is hidden and emptied, so no old progress can reappear when it is next
// shown.
void materials_page_view::set_stock_link_progress(const std::optional<std::string>& text)
{
    progress_->setVisible(text.has_value());
    progress_->setText(text ? QString::fromStdString(*text) : QString());
}

void materials_page_view::set_status_text(const std::optional<std::string>& text)
{
    status_->setVisible(text.has_value());
    status_->setText(text ? QString::fromStdString(*text) : QString());
}

}  // namespace Skorvan
