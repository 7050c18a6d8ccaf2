/*
 * Shows the fire file id, the igniter choice and the firing pulse as widgets and carries traffic
 * both ways between them and the logic. The user's edits call the logic's handlers through
 * run_guarded. The logic reads and writes back by element name, and element finds the widget in
 * the map that the constructor fills. The constructor attaches the view to the logic last, when
 * the elements, the Import button and the connections exist.
 */
#include "materials/qt/finale3dcsv_dialog_view.h"

#include "model/number_formatter.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/error_image.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

namespace Skorvan {

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

finale3dcsv_dialog_view::finale3dcsv_dialog_view(finale3dcsv_dialog& logic, QWidget* parent) : logic_dialog_view(logic, parent)
{
    setObjectName(QStringLiteral("finale3dcsv_dialog"));
    setWindowTitle(QStringLiteral("Finale 3D import"));
    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(
        QStringLiteral("The Finale 3D file gives neither the fire file id nor the firing pulse. Enter them to import the show."), this);
    description->setWordWrap(true);
    add_element(description, "Description");
    layout->addWidget(description);

    auto* form = new QFormLayout();
    // Adds one form row of caption, box and error image. Both widgets are entered in elements_, so
    // the logic can read the box under one name and show or hide the image under the other.
    const auto box_row = [&](const char* caption, const char* box_name, const char* image_name) {
        auto* box = new QLineEdit(this);
        add_element(box, box_name);
        auto* image = make_error_image(image_name, this);
        elements_[image_name] = image;
        auto* row = new QHBoxLayout();
        row->addWidget(box, 1);
        row->addWidget(image);
        form->addRow(QString::fromLatin1(caption), row);
        return box;
    };
    auto* id_box = box_row("Fire file id", "ffid_text_box", "ffid_err_image");
    auto* igniters = new QHBoxLayout();
    for (const auto& [name, caption, tag] : {std::tuple{"igniter_used_ematch_radio_button", "E-match", "ematch"},
                                            std::tuple{"igniter_used_talon_radio_button", "Talon", "talon"}}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), this);
        add_element(radio, name);
        igniters->addWidget(radio);
        // Changing the choice toggles two buttons, one off and one on; passing on just the ticked
        // one gives the logic a single call. The tag is copied into the lambda because the loop's
        // binding ends with each pass.
        connect(radio, &QRadioButton::toggled, this, [&logic, tag = tag](bool checked) {
            if (checked) {
                run_guarded("igniter radio button", [&] { logic.igniter_used_radio_checked(tag); });
            }
        });
    }
    form->addRow(QStringLiteral("Igniter"), igniters);
    auto* pulse_box = box_row("Firing pulse (s)", "firing_pulse_textbox", "firing_pulse_err_image");
    // Set before the box is connected below, so showing the starting pulse does not count as an
    // edit.
    pulse_box->setText(QString::fromStdString(DataModels::general_number_text(logic.firing_pulse)));
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    primary_ = new QPushButton(QStringLiteral("Import"), this);
    primary_->setObjectName(QStringLiteral("primary_button"));
    auto* secondary = new QPushButton(QStringLiteral("Cancel"), this);
    secondary->setObjectName(QStringLiteral("secondary_button"));
    buttons->addWidget(primary_);
    buttons->addWidget(secondary);
    layout->addLayout(buttons);
    connect(primary_, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    connect(secondary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::secondary); });

    connect(id_box, &QLineEdit::textChanged, this, [&logic] { run_guarded("fire file id box", [&] { logic.ffid_text_box_changed(); }); });
    // The pulse box is read on its selection event, which its caret moves also raise.
    const auto pulse_changed = [&logic] { run_guarded("firing pulse box", [&] { logic.firing_pulse_textbox_changed(); }); };
    // Typing a character raises both signals, so the handler can run twice for one key and has to
    // bear being repeated with the same text.
    connect(pulse_box, &QLineEdit::textChanged, this, pulse_changed);
    connect(pulse_box, &QLineEdit::cursorPositionChanged, this, pulse_changed);
    logic.attach_view(this);
}

// The name serves as Qt object name and as key of the map; adding a second widget under the same
// name would replace the first in the map.
void finale3dcsv_dialog_view::add_element(QWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    elements_[name] = widget;
}

// An unknown name throws instead of returning null, so the callers use the result unchecked. The
// map's std::less<> lets find take the string_view without building a string.
QWidget* finale3dcsv_dialog_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    if (found == elements_.end()) {
        throw std::invalid_argument("the Finale 3D import dialog has no element " + std::string(name));
    }
    return found->second;
}

// An element that is not a line edit reads as an empty string; a name that does not exist throws.
std::string finale3dcsv_dialog_view::text(std::string_view element_name) const
{
    auto* box = qobject_cast<QLineEdit*>(element(element_name));
    return box != nullptr ? box->text().toStdString() : std::string();
}

void finale3dcsv_dialog_view::set_text(std::string_view element_name, std::string text)
{
    if (auto* box = qobject_cast<QLineEdit*>(element(element_name))) {
        // The logic sets texts from inside its own handlers; it must not hear them as edits.
        const QSignalBlocker quiet(box);
        box->setText(text_of(text));
    }
}

// Signals are not blocked here, so ticking a clear button also runs its toggled handler and the
// logic receives the button's tag; clearing one tells it nothing.
void finale3dcsv_dialog_view::set_checked(std::string_view element_name, bool checked)
{
    if (auto* radio = qobject_cast<QRadioButton*>(element(element_name))) {
        // Qt refuses to clear the ticked button of an exclusive group, so exclusivity is lifted
        // for the write. While it is off, ticking this button does not clear its neighbour, which
        // needs a call of its own.
        radio->setAutoExclusive(false);
        radio->setChecked(checked);
        radio->setAutoExclusive(true);
    }
}

void finale3dcsv_dialog_view::set_visible(std::string_view element_name, bool visible)
{
    element(element_name)->setVisible(visible);
}

void finale3dcsv_dialog_view::set_primary_button_enabled(bool enabled)
{
    primary_->setEnabled(enabled);
}

}  // namespace Skorvan
