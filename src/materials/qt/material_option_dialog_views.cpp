/*
 * Builds the widgets of the import and export option dialogs from the tables of controls that the
 * logic classes publish. The templates turn each table entry into a check box or radio button that
 * starts in the logic's state and writes later toggles back under the entry's name. The handlers
 * hold the logic by reference, so it must live as long as the dialog can raise signals. Import,
 * Export and Cancel end in the view's press with a primary or secondary result.
 */
#include "materials/qt/material_option_dialog_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

constexpr int check_box_columns = 3;

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names and titles the dialog, installs its main layout and puts a bold heading on top. The
// constructors append their groups to the returned layout, which belongs to the view.
QVBoxLayout* frame(logic_dialog_view& view, const char* name, const char* title)
{
    view.setObjectName(QString::fromLatin1(name));
    view.setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(&view);
    auto* heading = new QLabel(QString::fromLatin1(title), &view);
    QFont font = heading->font();
    font.setBold(true);
    // Relative to the user's own font: 10 points become 13.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    layout->addWidget(heading);
    return layout;
}

// A check box or radio button that tells the logic when the user ticks or clears it.
template <class Button, class Logic>
Button* control(QWidget* parent, Logic& logic, std::string_view name, std::string_view label)
{
    auto* button = new Button(text_of(label), parent);
    button->setObjectName(text_of(name));
    // The state is set before the connection is made, so the starting value is not sent back to
    // the logic as a change.
    button->setChecked(logic.is_checked(name));
    // The lambda copies the string_view but not its characters, so the table that holds the names
    // must outlive the button. Among radio buttons a new choice makes two calls, one clearing the
    // old name and one ticking the new.
    QObject::connect(button, &Button::toggled, parent, [&logic, name](bool checked) { logic.set_checked(name, checked); });
    return button;
}

template <class Logic, class Table>
QGroupBox* check_boxes(QWidget* parent, Logic& logic, const char* title, const Table& table)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    auto* grid = new QGridLayout(group);
    int at = 0;
    for (const auto& box : table) {
        // Fills the grid row by row: with three columns, the entry at 7 goes to row 7 / 3 = 2 and
        // column 7 % 3 = 1.
        grid->addWidget(control<QCheckBox>(group, logic, box.name, box.label), at / check_box_columns, at % check_box_columns);
        ++at;
    }
    return group;
}

// The group box is the parent of its buttons, and Qt makes radio buttons exclusive among those
// with the same parent. Two groups in one dialog, such as the stock link ID and the media choices
// of the export, therefore do not clear each other.
template <class Logic, class Table>
QGroupBox* radio_buttons(QWidget* parent, Logic& logic, const char* title, const Table& table)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    auto* column = new QVBoxLayout(group);
    for (const auto& radio : table) {
        column->addWidget(control<QRadioButton>(group, logic, radio.name, radio.label));
    }
    return group;
}

void add_buttons(logic_dialog_view& view, QVBoxLayout& layout, const char* primary_text)
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* primary = new QPushButton(QString::fromLatin1(primary_text), &view);
    primary->setObjectName(QStringLiteral("primary_button"));
    // Makes the Enter key press this button.
    primary->setDefault(true);
    auto* secondary = new QPushButton(QStringLiteral("Cancel"), &view);
    secondary->setObjectName(QStringLiteral("secondary_button"));
    // In a dialog an auto-default button takes over the Enter key while it has the focus;
    // switching that off keeps Enter on the primary button.
    secondary->setAutoDefault(false);
    row->addWidget(primary);
    row->addWidget(secondary);
    layout.addLayout(row);
    QObject::connect(primary, &QPushButton::clicked, &view, [&view] { view.press(logic_dialog_result::primary); });
    QObject::connect(secondary, &QPushButton::clicked, &view, [&view] { view.press(logic_dialog_result::secondary); });
}

}  // namespace

material_merge_settings_dialog_view::material_merge_settings_dialog_view(material_merge_settings_dialog& logic, QWidget* parent)
    : logic_dialog_view(logic, parent)
{
    QVBoxLayout* layout = frame(*this, "material_merge_settings_dialog", "Import materials");
    layout->addWidget(new QLabel(QStringLiteral("Materials already in the database take the ticked fields."), this));
    layout->addWidget(check_boxes(this, logic, "Update", material_merge_settings_dialog::checkboxes));
    layout->addWidget(radio_buttons(this, logic, "Media", material_merge_settings_dialog::media_radio_buttons));
    add_buttons(*this, *layout, "Import");
}

material_export_settings_dialog_view::material_export_settings_dialog_view(material_export_settings_dialog& logic, QWidget* parent)
    : logic_dialog_view(logic, parent)
{
    QVBoxLayout* layout = frame(*this, "material_export_settings_dialog", "Export materials");
    layout->addWidget(check_boxes(this, logic, "Fields", material_export_settings_dialog::checkboxes));
    auto* texts = new QGridLayout();
    int row = 0;
    for (const auto& box : material_export_settings_dialog::text_boxes) {
        // The text is given to the constructor, before the connection, so filling the box does not
        // write back to the logic.
        auto* edit = new QLineEdit(text_of(logic.text(box.name)), this);
        edit->setObjectName(text_of(box.name));
        // The name is copied into the lambda because box is a reference that ends with the loop
        // pass; the text is passed on at each change, not when Export is pressed.
        connect(edit, &QLineEdit::textChanged, this,
                [&logic, name = box.name](const QString& text) { logic.set_text(name, text.toStdString()); });
        texts->addWidget(new QLabel(text_of(box.label), this), row, 0);
        texts->addWidget(edit, row, 1);
        ++row;
    }
    layout->addLayout(texts);
    auto* choices = new QHBoxLayout();
    choices->addWidget(radio_buttons(this, logic, "Stock link ID", material_export_settings_dialog::id_radio_buttons));
    choices->addWidget(radio_buttons(this, logic, "Media", material_export_settings_dialog::media_radio_buttons));
    layout->addLayout(choices);
    add_buttons(*this, *layout, "Export");
}

// Pairs each logic type with the view that draws it, so call this before the service is asked to
// show either dialog.
void register_material_option_dialog_views(qt_logic_dialog_service& service)
{
    service.register_view<material_merge_settings_dialog, material_merge_settings_dialog_view>();
    service.register_view<material_export_settings_dialog, material_export_settings_dialog_view>();
}

}  // namespace Skorvan
