/*
 * Builds the widgets of a safety-group page and ties them to the page logic in both directions.
 * make creates the tiles model, the view and the logic, in that order, and then connects the
 * signals. User input goes to the logic as commands, and the logic answers through the set_
 * methods, which write to the boxes and show or hide the error images.
 */
#include "materials/qt/safety_group_page_view.h"

#include "materials/qt/safety_group_tile_view.h"
#include "materials/qt/safety_group_tiles_model.h"
#include "platform/qt/icon_glyphs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

// Width and height of the warning image beside a box.
constexpr int error_image_size = 16;

// Starts hidden, and takes the warning icon of the current style so that it matches the platform's
// look.
QLabel* error_image(QWidget* parent, const char* name)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(error_image_size, error_image_size));
    image->setVisible(false);
    return image;
}

// Takes over both widgets, whatever parent they had, so they are deleted with the row. The box has
// the stretch and fills the width; while the image is hidden, the layout gives its space to the
// box too.
QWidget* box_with_image(QWidget* parent, QLineEdit* box, QLabel* image)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    image->setParent(row);
    layout->addWidget(box, 1);
    layout->addWidget(image);
    return row;
}

// The object name is more than a label: connect_commands finds the button by it.
QPushButton* glyph_button(QWidget* parent, const char* name, char32_t second, const char* tool_tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyph_pair_icon(segoe_mdl2_assets, U'\uEC26', second));
    button->setIconSize(QSize(40, 20));
    button->setToolTip(QString::fromLatin1(tool_tip));
    return button;
}

}  // namespace

// The order of steps matters. The logic writes to the view in its constructor, so the widgets must
// exist first, and connect_commands comes last because its handlers use `commands_`. The list, the
// log and what the services refer to are not owned here and must outlive the view.
template <class traits>
safety_group_page_view* safety_group_page_view::make(const debug_log& dbg_log, typename safety_group_names_page<traits>::list& groups,
                                                     safety_group_page_services services, QWidget* parent)
{
    auto* tiles = new safety_group_tiles_model<typename traits::item>(groups);
    auto* view = new safety_group_page_view(tiles, std::string(traits::display_name), parent);
    auto page = std::make_unique<safety_group_names_page<traits>>(dbg_log, groups, *view, services);
    // Taken before the pointer is moved away. `contract_` and `commands_` are two interfaces of
    // the same object, and only `commands_` owns it.
    view->contract_ = page.get();
    view->commands_ = std::move(page);
    view->connect_commands();
    return view;
}

// The body of make is in this source file, so other files can link only to the versions
// instantiated here. A page with new traits needs its own line.
template safety_group_page_view* safety_group_page_view::make<material_safety_group_page_traits>(
    const debug_log&, safety_group_names_page<material_safety_group_page_traits>::list&, safety_group_page_services, QWidget*);
template safety_group_page_view* safety_group_page_view::make<position_safety_group_page_traits>(
    const debug_log&, safety_group_names_page<position_safety_group_page_traits>::list&, safety_group_page_services, QWidget*);

// The boxes are made without a parent, and the error images with this view as a temporary one;
// box_with_image then moves them into their rows. Nothing is connected yet, as the page logic
// doesn't exist at this point.
safety_group_page_view::safety_group_page_view(QAbstractItemModel* tiles, const std::string& title, QWidget* parent)
    : QWidget(parent),
      tiles_(make_safety_group_tile_view(this, tiles, QAbstractItemView::SingleSelection)),
      number_(new QLineEdit()),
      name_(new QLineEdit()),
      number_error_(error_image(this, "safety_group_number_err_image")),
      name_error_(error_image(this, "group_name_err_image"))
{
    // The title becomes the object name in lower case with underscores: "Material Safety Groups"
    // gives "material_safety_groups".
    setObjectName(QString::fromStdString(title).toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
    number_->setObjectName(QStringLiteral("safety_group_number_text_block"));
    name_->setObjectName(QStringLiteral("group_name_text_block"));

    auto* editor = new QWidget(this);
    auto* form = new QFormLayout(editor);
    form->addRow(QStringLiteral("Group number"), box_with_image(editor, number_, number_error_));
    form->addRow(QStringLiteral("Group name"), box_with_image(editor, name_, name_error_));
    auto* save = new QPushButton(QStringLiteral("Save group"), editor);
    save->setObjectName(QStringLiteral("save_safety_group"));
    auto* save_row = new QHBoxLayout();
    save_row->addWidget(save);
    save_row->addStretch();
    form->addRow(QString(), save_row);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(glyph_button(this, "save_safety_groups", U'\uE74E', "Save every group to the defaults file"));
    buttons->addWidget(glyph_button(this, "import_safety_groups", U'\uE8B5', "Import safety groups"));
    buttons->addWidget(glyph_button(this, "export_safety_groups", U'\uEDE1', "Export safety groups"));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(tiles_, 1);
    layout->addWidget(editor);
}

void safety_group_page_view::connect_commands()
{
    // The view already has its model here. Setting another model later would give it a new
    // selection model and leave this connection behind.
    connect(tiles_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList picked = tiles_->selectionModel()->selectedIndexes();
        // A tile's row is the group's index in the list. Clearing the selection is passed on as no
        // index.
        commands_->safety_group_grid_view_selection_changed(
            picked.isEmpty() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(picked.front().row())));
    });
    // textChanged also fires when the logic sets the text, so its own writes come back as
    // commands. This is harmless, since the handlers only store the text again.
    connect(number_, &QLineEdit::textChanged, this, [this](const QString& text) { commands_->group_number_text_changed(text.toStdString()); });
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { commands_->group_name_text_changed(text.toStdString()); });
    // The names must match those given in the constructor. A name that isn't found gives null, and
    // its button would then do nothing, with only a warning from Qt at run time.
    const auto button = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    connect(button("save_safety_group"), &QPushButton::clicked, this, [this] { commands_->save_safety_group_pressed(); });
    connect(button("save_safety_groups"), &QPushButton::clicked, this, [this] { commands_->save_safety_groups_pressed(); });
    connect(button("import_safety_groups"), &QPushButton::clicked, this, [this] { commands_->import_safety_groups_pressed(); });
    connect(button("export_safety_groups"), &QPushButton::clicked, this, [this] { commands_->export_safety_groups_pressed(); });
}

// Called by the page logic, for example with the number of the tile just picked.
void safety_group_page_view::set_group_number_text(const std::string& text)
{
    number_->setText(QString::fromStdString(text));
}

void safety_group_page_view::set_group_name_text(const std::string& text)
{
    name_->setText(QString::fromStdString(text));
}

// The image appears when a save is refused for its number, and goes at the next good save or pick.
void safety_group_page_view::set_group_number_error_visible(bool visible)
{
    number_error_->setVisible(visible);
}

void safety_group_page_view::set_group_name_error_visible(bool visible)
{
    name_error_->setVisible(visible);
}

}  // namespace Skorvan
