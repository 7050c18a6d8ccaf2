// The sequence editor of the "Design" tab, in a scroll area of its own: the sequence's number and
// step function at the top, the panel of the chosen programme (the generator's steps, a pause
// point, or a single cue with its material), and the positions and materials it fires.

#include "design/qt/script_data_grid.h"
#include "design/qt/script_page_view_parts.h"
#include "design/qt/script_tile_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace Skorvan {

namespace {

// Builds the sequence editor in four methods that share sequence_editor_ and controls_.
// build_sequence_step_functions must run first, because it creates the editor, its vertical layout
// and the three programme panels that the others fill or build beside. The box of positions and
// materials is appended to that layout, whereas the sequence box is inserted at index 0 and so
// ends up on top although it may be built last. The cue and pause point panels are filled by
// build_cue_material_fields, which also makes the part number's popup. A small row-counting helper
// places captioned fields, and local lambdas return each field together with its error image.
constexpr int number_box_width = 80;
constexpr int filter_box_width = 220;
// The tile strips are fixed at this height, while the two grid heights below are minimums. Two
// strips and both grids already need 70 + 160 + 70 + 220 = 520 pixels, before captions and
// buttons.
constexpr int tiles_height = 70;
constexpr int positions_grid_height = 160;
constexpr int materials_grid_height = 220;
constexpr int flyout_width = 900;
constexpr int flyout_height = 300;

// Captioned fields, one to a row of a form grid.
class form {
public:
    // Installs a new grid on the owner, which must not have a layout yet, as Qt does not replace
    // an existing one. The owner widget owns the grid and the form keeps plain pointers, so a form
    // can be a local variable: its rows stay when it goes out of scope.
    explicit form(QWidget* owner) : owner_(owner), grid_(new QGridLayout(owner)) {}

    // Serves as the parent for new fields, so the lambdas below need only the form to know where a
    // field belongs.
    QWidget* owner() const { return owner_; }
    // Gives access to settings the form has no call for, such as the column stretch of the pause
    // point panel. Items placed directly through it would not advance row_, and a later add could
    // land on top of them.
    QGridLayout& grid() const { return *grid_; }
    // Each call uses up one row, so the order of calls is the order on screen. The error stays
    // null for a field that has no error image, such as the safety groups.
    void add(const QString& text, QWidget* field, QWidget* error = nullptr)
    {
        add_field_row(*grid_, row_++, text, field, error);
    }
    // Spans columns 0 to 2 of a single row, for items that have no separate caption.
    void add_whole(QWidget* widget) { grid_->addWidget(widget, row_++, 0, 1, 3); }
    void add_whole(QLayout* layout) { grid_->addLayout(layout, row_++, 0, 1, 3); }
    // Call it last. By then row_ is one past the final row, and giving that empty row the stretch
    // keeps the fields packed at the top. After nine rows, 0 to 8, the stretch goes to row 9; an
    // item added later would fall into the stretched row.
    void end() { grid_->setRowStretch(row_, 1); }

private:
    QWidget* owner_;
    QGridLayout* grid_;
    // The next free row, shared by add and both forms of add_whole, so that they can be mixed in
    // any order.
    int row_ = 0;
};

}  // namespace

// Creates the frame that the other three methods rely on, then fills only the full programme
// panel. The pause point and cue panels are left without a layout, because
// build_cue_material_fields installs theirs. design_tab_ has to be set beforehand, as it becomes
// the parent of the editor.
void script_page_view::build_sequence_step_functions()
{
    auto& e = controls_;
    sequence_editor_ = new QWidget(design_tab_);
    auto* editor_layout = new QVBoxLayout(sequence_editor_);

    e.sequence_positions_function_stack = make<QWidget>("sequence_positions_function_stack", sequence_editor_);
    auto* stack_layout = tight(new QVBoxLayout(e.sequence_positions_function_stack));
    e.sequence_pause_point_program_function_stack =
        make<QWidget>("sequence_pause_point_program_function_stack", e.sequence_positions_function_stack);
    e.sequence_cue_program_function_stack =
        make<QWidget>("sequence_cue_program_function_stack", e.sequence_positions_function_stack);
    e.sequence_full_program_function_stack =
        make<QWidget>("sequence_full_program_function_stack", e.sequence_positions_function_stack);
    // All three panels sit in one box layout, which gives no room to a hidden widget. Showing one
    // and hiding the other two therefore makes them take turns in the same place; none is hidden
    // at this point.
    stack_layout->addWidget(e.sequence_full_program_function_stack);
    stack_layout->addWidget(e.sequence_pause_point_program_function_stack);
    stack_layout->addWidget(e.sequence_cue_program_function_stack);
    editor_layout->addWidget(e.sequence_positions_function_stack);

    auto* full_layout = tight(new QVBoxLayout(e.sequence_full_program_function_stack));
    auto* each = new QGroupBox(QStringLiteral("Each position"), e.sequence_full_program_function_stack);
    auto* across = new QGroupBox(QStringLiteral("Across positions"), e.sequence_full_program_function_stack);
    full_layout->addWidget(each);
    full_layout->addWidget(across);

    form per_position(each);
    // Makes a text box and its error image on the form's owner, adds them as one row and returns
    // both. The order in the pair must match the std::tie at the call: first the box, then the
    // image.
    const auto field = [this](form& into, const QString& text, const char* name, const char* error_name) {
        auto* box = text_box(name, into.owner());
        auto* error = error_image(error_name, into.owner());
        into.add(text, box, error);
        return std::pair{box, error};
    };
    // A checkbox carries its own text, so it takes a whole row and leaves no caption beside it.
    const auto check = [this](form& into, const QString& text, const char* name) {
        auto* box = make<QCheckBox>(name, into.owner());
        box->setText(text);
        into.add_whole(box);
        return box;
    };
    // Fields of this group start with sequence_position_, those of the group across positions with
    // sequence_positions_. Captions such as "Angle step" occur in both groups, so the one letter
    // decides which value a pointer leads to.
    std::tie(e.sequence_position_material_duplicate_textbox, e.sequence_position_material_duplicate_err_image) =
        field(per_position, QStringLiteral("Material duplicate"), "sequence_position_material_duplicate_textbox",
              "sequence_position_material_duplicate_err_image");
    std::tie(e.sequence_position_angle_step_textbox, e.sequence_position_angle_step_err_image) =
        field(per_position, QStringLiteral("Angle step"), "sequence_position_angle_step_textbox",
              "sequence_position_angle_step_err_image");
    std::tie(e.sequence_position_angle_step_accel_textbox, e.sequence_position_angle_step_accel_err_image) =
        field(per_position, QStringLiteral("Angle step accel."), "sequence_position_angle_step_accel_textbox",
              "sequence_position_angle_step_accel_err_image");
    e.sequence_position_angle_cycle_reset_checkbox =
        check(per_position, QStringLiteral("Reset angle each cycle"), "sequence_position_angle_cycle_reset_checkbox");
    // The checkbox before it has used row 3, so this field goes to row 4.
    std::tie(e.sequence_position_time_step_textbox, e.sequence_position_time_step_err_image) =
        field(per_position, QStringLiteral("Time step"), "sequence_position_time_step_textbox",
              "sequence_position_time_step_err_image");
    std::tie(e.sequence_position_time_step_accel_textbox, e.sequence_position_time_step_accel_err_image) =
        field(per_position, QStringLiteral("Time step accel."), "sequence_position_time_step_accel_textbox",
              "sequence_position_time_step_accel_err_image");
    e.sequence_position_time_cycle_reset_checkbox =
        check(per_position, QStringLiteral("Reset time each cycle"), "sequence_position_time_cycle_reset_checkbox");
    std::tie(e.sequence_position_steps_textbox, e.sequence_position_steps_err_image) = field(
        per_position, QStringLiteral("Steps"), "sequence_position_steps_textbox", "sequence_position_steps_err_image");

    // The four position functions choose one among themselves only.
    auto* position_functions = new QButtonGroup(each);
    // Made without a parent; the form's grid takes ownership once add_whole adds it.
    auto* function_row = new QHBoxLayout();
    // No id is given to addButton, so Qt assigns negative ones from -2 downwards: Loop gets -2, Z
    // -3, W in -4 and W out -5. Adding or reordering buttons shifts these ids, so tell the buttons
    // apart by their pointers. None is checked here.
    const auto position_function = [&](const char* name, const QString& text) {
        auto* radio = make<QRadioButton>(name, each);
        radio->setText(text);
        position_functions->addButton(radio);
        function_row->addWidget(radio);
        return radio;
    };
    e.sequence_position_function_loop = position_function("sequence_position_function_loop", QStringLiteral("Loop"));
    e.sequence_position_function_z = position_function("sequence_position_function_z", QStringLiteral("Z"));
    e.sequence_position_function_win = position_function("sequence_position_function_win", QStringLiteral("W in"));
    e.sequence_position_function_wout = position_function("sequence_position_function_wout", QStringLiteral("W out"));
    // The stretch after the last button takes the spare width and gathers the buttons at the left.
    function_row->addStretch(1);
    per_position.add_whole(function_row);
    per_position.end();

    // A separate form with its own counter, so its rows start at 0 again whatever the first group
    // holds.
    form over_positions(across);
    std::tie(e.sequence_positions_material_count_textbox, e.sequence_positions_material_count_err_image) =
        field(over_positions, QStringLiteral("Material count"), "sequence_positions_material_count_textbox",
              "sequence_positions_material_count_err_image");
    std::tie(e.sequence_positions_material_offset_textbox, e.sequence_positions_material_offset_err_image) =
        field(over_positions, QStringLiteral("Material offset"), "sequence_positions_material_offset_textbox",
              "sequence_positions_material_offset_err_image");
    std::tie(e.sequence_positions_material_step_textbox, e.sequence_positions_material_step_err_image) =
        field(over_positions, QStringLiteral("Material step"), "sequence_positions_material_step_textbox",
              "sequence_positions_material_step_err_image");
    std::tie(e.sequence_positions_initial_angle_textbox, e.sequence_positions_initial_angle_err_image) =
        field(over_positions, QStringLiteral("Initial angle"), "sequence_positions_initial_angle_textbox",
              "sequence_positions_initial_angle_err_image");
    std::tie(e.sequence_positions_angle_step_textbox, e.sequence_positions_angle_step_err_image) =
        field(over_positions, QStringLiteral("Angle step"), "sequence_positions_angle_step_textbox",
              "sequence_positions_angle_step_err_image");
    std::tie(e.sequence_positions_angle_step_accel_textbox, e.sequence_positions_angle_step_accel_err_image) =
        field(over_positions, QStringLiteral("Angle step accel."), "sequence_positions_angle_step_accel_textbox",
              "sequence_positions_angle_step_accel_err_image");
    e.sequence_positions_angle_cycle_reset_checkbox = check(over_positions, QStringLiteral("Reset angle each cycle"),
                                                            "sequence_positions_angle_cycle_reset_checkbox");
    std::tie(e.sequence_positions_initial_time_textbox, e.sequence_positions_initial_time_err_image) =
        field(over_positions, QStringLiteral("Initial time"), "sequence_positions_initial_time_textbox",
              "sequence_positions_initial_time_err_image");
    std::tie(e.sequence_positions_time_step_textbox, e.sequence_positions_time_step_err_image) =
        field(over_positions, QStringLiteral("Time step"), "sequence_positions_time_step_textbox",
              "sequence_positions_time_step_err_image");
    std::tie(e.sequence_positions_time_step_accel_textbox, e.sequence_positions_time_step_accel_err_image) =
        field(over_positions, QStringLiteral("Time step accel."), "sequence_positions_time_step_accel_textbox",
              "sequence_positions_time_step_accel_err_image");
    e.sequence_positions_time_cycle_reset_checkbox =
        check(over_positions, QStringLiteral("Reset time each cycle"), "sequence_positions_time_cycle_reset_checkbox");
    std::tie(e.sequence_positions_steps_textbox, e.sequence_positions_steps_err_image) =
        field(over_positions, QStringLiteral("Steps"), "sequence_positions_steps_textbox",
              "sequence_positions_steps_err_image");
    // This image belongs to no single field, so it is made apart from the field lambda and takes a
    // row of its own, row 12, under the last text field. The stretch then goes to row 13.
    e.sequence_positions_err_image = error_image("sequence_positions_err_image", across);
    over_positions.add_whole(e.sequence_positions_err_image);
    over_positions.end();
}

// Needs sequence_editor_ with its layout in place, because the box is appended there below the
// programme panels. The grid has one column: rows 0 to 3 hold the positions and rows 4 to 7 the
// materials, each as heading, tiles, buttons and data grid.
void script_page_view::build_sequence_positions_and_materials()
{
    auto& e = controls_;
    auto* box = new QGroupBox(QStringLiteral("Positions and materials"), sequence_editor_);
    auto* grid = new QGridLayout(box);

    e.sequence_position_selection_grid_view = make<script_tile_view>("sequence_position_selection_grid_view", box);
    e.sequence_position_selection_grid_view->setFixedHeight(tiles_height);
    e.sequence_position_remove_button = button("sequence_position_remove_button", QStringLiteral("Remove"), box);
    e.sequence_position_add_button = button("sequence_position_add_button", QStringLiteral("Add"), box);
    e.positions_data_grid = make<script_data_grid>("positions_data_grid", box);
    // Only a minimum, so the grid can grow when the box gets more height, unlike the tiles above
    // it.
    e.positions_data_grid->setMinimumHeight(positions_grid_height);
    grid->addWidget(caption(QStringLiteral("Positions of the sequence"), box), 0, 0);
    grid->addWidget(e.sequence_position_selection_grid_view, 1, 0);
    grid->addLayout(row_of({e.sequence_position_remove_button, e.sequence_position_add_button}), 2, 0);
    grid->addWidget(e.positions_data_grid, 3, 0);

    e.sequence_material_err_image = error_image("sequence_material_err_image", box);
    e.material_selection_grid_view = make<script_tile_view>("material_selection_grid_view", box);
    e.material_selection_grid_view->setFixedHeight(tiles_height);
    e.material_remove_button = button("material_remove_button", QStringLiteral("Remove"), box);
    e.materials_data_grid = make<script_data_grid>("materials_data_grid", box);
    e.materials_data_grid->setMinimumHeight(materials_grid_height);
    // This is an input field in spite of its name, since text_box makes it. The placeholder shows
    // only while the field is empty and is not part of its text, so an untouched filter reads as
    // an empty string.
    e.material_filter_text_block = text_box("material_filter_text_block", box);
    e.material_filter_text_block->setPlaceholderText(QStringLiteral("Filter materials"));
    e.material_filter_text_block->setMinimumWidth(filter_box_width);
    e.material_add_button = button("material_add_button", QStringLiteral("Add"), box);
    grid->addLayout(row_of({caption(QStringLiteral("Materials of the sequence"), box), e.sequence_material_err_image}),
                    4, 0);
    grid->addWidget(e.material_selection_grid_view, 5, 0);
    // On screen Add comes before the filter, but the widgets are created in the order remove, data
    // grid, filter, add. Qt's default Tab key order follows creation, so swapping the lines above
    // would change the keyboard path and not the picture.
    grid->addLayout(row_of({e.material_remove_button, e.material_add_button, e.material_filter_text_block}), 6, 0);
    grid->addWidget(e.materials_data_grid, 7, 0);
    // The plain QLayout interface is enough to append at the end, so no cast is needed as it is
    // for inserting at the top.
    sequence_editor_->layout()->addWidget(box);
}

// Fills the single cue and pause point panels and builds the popup for choosing a material by part
// number. Both panels must already exist and have no layout, which is how
// build_sequence_step_functions leaves them.
void script_page_view::build_cue_material_fields()
{
    auto& e = controls_;
    QWidget* cue_panel = e.sequence_cue_program_function_stack;
    auto* cue_layout = tight(new QVBoxLayout(cue_panel));
    // Wraps the group box in a widget of its own, so the hand-typed material can be shown or
    // hidden in one call while the cue's own fields stay.
    e.sequence_positions_cue_material_item_fields_stack =
        make<QWidget>("sequence_positions_cue_material_item_fields_stack", cue_panel);
    auto* material_box =
        new QGroupBox(QStringLiteral("Material typed by hand"), e.sequence_positions_cue_material_item_fields_stack);
    tight(new QVBoxLayout(e.sequence_positions_cue_material_item_fields_stack))->addWidget(material_box);
    auto* cue_box = new QGroupBox(QStringLiteral("Single cue"), cue_panel);
    // The cue box goes on top although the material box was created first: position follows the
    // order of addWidget, not of creation.
    cue_layout->addWidget(cue_box);
    cue_layout->addWidget(e.sequence_positions_cue_material_item_fields_stack);

    form material(material_box);
    form cue(cue_box);
    // Works like the lambda of the same name in build_sequence_step_functions, with a choice of
    // box. Classification passes true and gets a suggestion box; Calibre leaves the argument out
    // and gets a plain text box. Both kinds travel through the same pair, so the calls look alike.
    const auto field = [this](form& into, const QString& text, const char* name, const char* error_name,
                              bool suggesting = false) {
        auto* box = suggesting ? suggestion_box(name, into.owner()) : text_box(name, into.owner());
        auto* error = error_image(error_name, into.owner());
        into.add(text, box, error);
        return std::pair{box, error};
    };

    e.sequence_positions_cue_safety_group_grid_view =
        make<script_tile_view>("sequence_positions_cue_safety_group_grid_view", material_box);
    // Each click switches one tile on or off without clearing the others, so a material can have
    // several safety groups at once.
    e.sequence_positions_cue_safety_group_grid_view->setSelectionMode(QAbstractItemView::MultiSelection);
    e.sequence_positions_cue_safety_group_grid_view->setFixedHeight(tiles_height);
    std::tie(e.sequence_positions_cue_classification_suggest_box, e.sequence_positions_cue_classification_err_image) =
        field(material, QStringLiteral("Classification"), "sequence_positions_cue_classification_suggest_box",
              "sequence_positions_cue_classification_err_image", true);
    std::tie(e.sequence_positions_cue_type_suggest_box, e.sequence_positions_cue_type_err_image) =
        field(material, QStringLiteral("Type"), "sequence_positions_cue_type_suggest_box",
              "sequence_positions_cue_type_err_image", true);
    std::tie(e.sequence_positions_cue_calibre_textbox, e.sequence_positions_cue_calibre_err_image) =
        field(material, QStringLiteral("Calibre"), "sequence_positions_cue_calibre_textbox",
              "sequence_positions_cue_calibre_err_image");
    std::tie(e.sequence_positions_cue_mortar_count_textbox, e.sequence_positions_cue_mortar_count_err_image) =
        field(material, QStringLiteral("Mortar count"), "sequence_positions_cue_mortar_count_textbox",
              "sequence_positions_cue_mortar_count_err_image");
    std::tie(e.sequence_positions_cue_lift_time_textbox, e.sequence_positions_cue_lift_time_err_image) =
        field(material, QStringLiteral("Lift time"), "sequence_positions_cue_lift_time_textbox",
              "sequence_positions_cue_lift_time_err_image");
    std::tie(e.sequence_positions_cue_duration_textbox, e.sequence_positions_cue_duration_err_image) =
        field(material, QStringLiteral("Duration"), "sequence_positions_cue_duration_textbox",
              "sequence_positions_cue_duration_err_image");
    std::tie(e.sequence_positions_cue_description_textbox, e.sequence_positions_cue_description_err_image) =
        field(material, QStringLiteral("Description"), "sequence_positions_cue_description_textbox",
              "sequence_positions_cue_description_err_image");
    // The tiles were created before the text fields but are added after them, so they take row 7,
    // below the seven fields in rows 0 to 6.
    material.add(QStringLiteral("Safety groups"), e.sequence_positions_cue_safety_group_grid_view);
    material.end();

    std::tie(e.sequence_positions_cue_angle_textbox, e.sequence_positions_cue_angle_err_image) = field(
        cue, QStringLiteral("Angle"), "sequence_positions_cue_angle_textbox", "sequence_positions_cue_angle_err_image");
    std::tie(e.sequence_positions_cue_time_textbox, e.sequence_positions_cue_time_err_image) = field(
        cue, QStringLiteral("Time"), "sequence_positions_cue_time_textbox", "sequence_positions_cue_time_err_image");
    std::tie(e.sequence_positions_cue_part_number_suggest_box, e.sequence_positions_cue_part_number_err_image) =
        field(cue, QStringLiteral("Part number"), "sequence_positions_cue_part_number_suggest_box",
              "sequence_positions_cue_part_number_err_image", true);
    e.sequence_positions_cue_guid_text_block = text_box("sequence_positions_cue_guid_text_block", cue_box);
    // Blocks typing only: the text can still be selected and copied, and code can still set it.
    e.sequence_positions_cue_guid_text_block->setReadOnly(true);
    cue.add(QStringLiteral("Material id"), e.sequence_positions_cue_guid_text_block);

    // The part number's flyout: the materials that share it, to choose one.
    auto* flyout = new QFrame(this, Qt::Popup);
    flyout->setObjectName(QStringLiteral("sequence_positions_cue_part_number_flyout"));
    flyout->setFrameShape(QFrame::StyledPanel);
    part_number_flyout_ = flyout;
    keep(flyout);
    // No layout holds the popup, so its size has to be set here. This is a starting size of 900 by
    // 300 pixels and not a limit.
    part_number_flyout_->resize(flyout_width, flyout_height);
    auto* flyout_layout = new QVBoxLayout(part_number_flyout_);
    e.sequence_positions_cue_materials_data_grid =
        make<script_data_grid>("sequence_positions_cue_materials_data_grid", part_number_flyout_);
    // At most one item can be selected, so Select has a single choice to act on.
    e.sequence_positions_cue_materials_data_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    e.sequence_positions_cue_part_number_material_select_button = button(
        "sequence_positions_cue_part_number_material_select_button", QStringLiteral("Select"), part_number_flyout_);
    flyout_layout->addWidget(e.sequence_positions_cue_materials_data_grid, 1);
    flyout_layout->addLayout(row_of({e.sequence_positions_cue_part_number_material_select_button}));

    // The popup takes no row of the form, so this field follows the material id directly, in row
    // 4.
    std::tie(e.sequence_positions_cue_position_suggest_box, e.sequence_positions_cue_position_err_image) =
        field(cue, QStringLiteral("Position"), "sequence_positions_cue_position_suggest_box",
              "sequence_positions_cue_position_err_image", true);
    cue.end();

    // The form is set straight on the panel, with no group box between them. Its constructor has
    // already installed the grid, so tight is applied to that grid afterwards.
    form pause(e.sequence_pause_point_program_function_stack);
    tight(&pause.grid());
    std::tie(e.sequence_positions_pause_point_time_textbox, e.sequence_positions_pause_point_time_err_image) =
        field(pause, QStringLiteral("Pause point time"), "sequence_positions_pause_point_time_textbox",
              "sequence_positions_pause_point_time_err_image");
    // Column 3 lies to the right of the columns 0 to 2 that a whole row spans and holds nothing;
    // its stretch claims spare width beside the field.
    pause.grid().setColumnStretch(3, 1);
    pause.end();
}

// Can run at any point after build_sequence_step_functions, since the box is inserted at the top
// and not appended. The grid keeps captions in column 0 and their content in column 1, except for
// the number row.
void script_page_view::build_sequence_function_and_numbering()
{
    auto& e = controls_;
    auto* box = new QGroupBox(QStringLiteral("Sequence"), sequence_editor_);
    auto* grid = new QGridLayout(box);

    // The six programmes choose one among themselves only.
    auto* functions = new QButtonGroup(box);
    auto* function_row = new QHBoxLayout();
    // As with the position functions, ids are left to Qt and run from -2 for Loop to -7 for Single
    // cue. No programme is checked here.
    const auto function = [&](const char* name, const QString& text) {
        auto* radio = make<QRadioButton>(name, box);
        radio->setText(text);
        functions->addButton(radio);
        function_row->addWidget(radio);
        return radio;
    };
    e.sequence_positions_function_loop = function("sequence_positions_function_loop", QStringLiteral("Loop"));
    e.sequence_positions_function_z = function("sequence_positions_function_z", QStringLiteral("Z"));
    e.sequence_positions_function_win = function("sequence_positions_function_win", QStringLiteral("W in"));
    e.sequence_positions_function_wout = function("sequence_positions_function_wout", QStringLiteral("W out"));
    e.sequence_positions_function_pause_point =
        function("sequence_positions_function_pause_point", QStringLiteral("Pause point"));
    e.sequence_positions_function_cue = function("sequence_positions_function_cue", QStringLiteral("Single cue"));
    function_row->addStretch(1);

    e.sequence_hint_textbox = text_box("sequence_hint_textbox", box);
    // The buttons are created in another order than the row below shows them: the number field
    // comes after New and Apply here but leads the row on screen. Qt's default Tab key order goes
    // by the order of these lines.
    e.sequence_new_number_button = button("sequence_new_number_button", QStringLiteral("New"), box);
    e.sequence_apply_button = button("sequence_apply_button", QStringLiteral("Apply"), box);
    e.sequence_number_textbox = text_box("sequence_number_textbox", box);
    e.sequence_number_textbox->setFixedWidth(number_box_width);
    e.sequence_number_err_image = error_image("sequence_number_err_image", box);
    e.sequence_remove_number_button = button("sequence_remove_number_button", QStringLiteral("Remove"), box);
    e.sequence_visualise_button = button("sequence_visualise_button", QStringLiteral("Visualise"), box);

    // Starts at row 0, column 0 and spans one row and two columns. Without the span, this long row
    // would widen the caption column and push the hint and the programmes far to the right.
    grid->addLayout(row_of({caption(QStringLiteral("Number"), box), e.sequence_number_textbox,
                            e.sequence_number_err_image, e.sequence_new_number_button, e.sequence_remove_number_button,
                            e.sequence_apply_button, e.sequence_visualise_button}),
                    0, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Hint"), box), 1, 0);
    grid->addWidget(e.sequence_hint_textbox, 1, 1);
    grid->addWidget(caption(QStringLiteral("Programme"), box), 2, 0);
    grid->addLayout(function_row, 2, 1);
    // insertWidget belongs to QBoxLayout, while layout() returns a plain QLayout, hence the cast.
    // It holds because build_sequence_step_functions gives the editor a QVBoxLayout; with another
    // kind of layout the behaviour would be undefined. Index 0 puts the box above whatever has
    // been added so far.
    static_cast<QVBoxLayout*>(sequence_editor_->layout())->insertWidget(0, box);
}

}  // namespace Skorvan
