/*
 * Builds one button for each entry of label_page_purpose_buttons, plus a secondary button that
 * ends the dialog through press(). A purpose button goes through choose() instead, which lets the
 * entry's own handler act on the logic and then closes the dialog. dialog_ is the same object the
 * base class gets, kept under its concrete type because the handlers need it.
 */
#include "printing/qt/qt_label_page_design_options_dialog_view.h"

#include "platform/qt/exception_boundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

constexpr int purpose_button_min_width = 160;

}  // namespace

qt_label_page_design_options_dialog_view::qt_label_page_design_options_dialog_view(
    label_page_design_options_content_dialog& logic, QWidget* parent)
    : logic_dialog_view(logic, parent), dialog_(logic)
{
    using options = label_page_design_options_content_dialog;
    setObjectName(QStringLiteral("label_page_design_options_content_dialog"));
    setWindowTitle(QString::fromLatin1(options::title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(options::instruction), this));

    for (const label_page_purpose_button& button : label_page_purpose_buttons) {
        const char* caption = DataModels::label_page_design::label_purpose_to_string(button.purpose);
        auto* widget = new QPushButton(QString::fromLatin1(caption), this);
        widget->setObjectName(QString::fromLatin1(button.name));
        widget->setMinimumWidth(purpose_button_min_width);
        // Push buttons in a dialog are auto-default unless told otherwise; with this off here and
        // on the secondary button, Enter in the dialog does not pick a purpose by accident.
        widget->setAutoDefault(false);
        layout->addWidget(widget);
        // The entry is captured by copy, so the slot does not depend on the loop's reference.
        connect(widget, &QPushButton::clicked, this, [this, button] { choose(button); });
    }

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* secondary = new QPushButton(QString::fromLatin1(options::secondary_button_text), this);
    secondary->setObjectName(QStringLiteral("secondary_button"));
    secondary->setAutoDefault(false);
    buttons->addWidget(secondary);
    layout->addLayout(buttons);
    connect(secondary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::secondary); });
}

void qt_label_page_design_options_dialog_view::choose(const label_page_purpose_button& button)
{
    // The handler runs before done(), so the logic already holds the choice when the caller
    // regains control.
    run_guarded("purpose button", [&] { button.pressed(dialog_); });
    // No button of the dialog's own closed it: the result is the logic's, not the dialog's.
    done(static_cast<int>(logic_dialog_result::dismissed));
}

}  // namespace Skorvan
