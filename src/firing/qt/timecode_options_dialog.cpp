/*
 * Shows the export layouts as radio buttons whose checked and enabled states live in a separate
 * state object. A click goes through toggled into the state, and show_state() copies the state
 * back onto the widgets. That copy is made at the end of construction, after the primary button is
 * pressed and after errors are cleared. Buttons and texts are both found by the numeric value of
 * the mode, so these values must stay within the four array places.
 */
#include "firing/qt/timecode_options_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

struct choice_text {
    const char* object_name;
    const char* label;
};

// In the order of the modes' values, which is also the dialog's order.
constexpr std::array<choice_text, 4> choice_texts{{
    {"timecode_mono_radio_button", "Show audio mixed to one channel, then the timecode"},
    {"timecode_only_radio_button", "Timecode only"},
    {"timecode_multi_radio_button", "Every show audio channel, then the timecode"},
    {"timecode_multi_mono_radio_button", "One mono file per show audio channel and one for the timecode"},
}};

// Used twice, for the window title and for the heading inside the dialog.
constexpr const char* dialog_title = "Timecode export";

}  // namespace

timecode_options_dialog::timecode_options_dialog(timecode_options_dialog_state& state, QWidget* parent)
    : logic_dialog_view(state, parent), state_(state)
{
    setObjectName(QStringLiteral("timecode_options_dialog"));
    setWindowTitle(QString::fromLatin1(dialog_title));
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromLatin1(dialog_title), this);
    QFont title_font = title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.3);
    title->setFont(title_font);
    layout->addWidget(title);

    // Radio buttons of one parent are exclusive by themselves; we keep the state in step.
    for (const auto& choice : state_.all_choices()) {
        auto* button = add_choice(choice);
        // Filed by mode value rather than by loop position, so show_state() finds the right button
        // whatever order the state lists its choices in.
        radio_buttons_[static_cast<std::size_t>(choice.mode)] = button;
        layout->addWidget(button);
    }

    auto* row = new QHBoxLayout();
    row->addStretch();
    primary_button_ = new QPushButton(QStringLiteral("Export"), this);
    primary_button_->setObjectName(QStringLiteral("primary_button"));
    primary_button_->setDefault(true);
    auto* secondary_button = new QPushButton(QStringLiteral("Cancel"), this);
    secondary_button->setObjectName(QStringLiteral("secondary_button"));
    row->addWidget(primary_button_);
    row->addWidget(secondary_button);
    layout->addLayout(row);

    connect(primary_button_, &QPushButton::clicked, this, [this] {
        press(logic_dialog_result::primary);
        // Picks up whatever the press changed in the state, in case the dialog is still open.
        show_state();
    });
    connect(secondary_button, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons were made without a checked or enabled state, so this first copy sets them. It
    // needs the radio buttons and primary_button_ to exist already.
    show_state();
}

QRadioButton* timecode_options_dialog::add_choice(const timecode_options_dialog_state::choice& choice)
{
    // The mode's value is the index: value 2 takes the third entry, "timecode_multi_radio_button".
    // A new mode needs an entry at its own place, and radio_buttons_ has to grow with it.
    const auto& text = choice_texts[static_cast<std::size_t>(choice.mode)];
    auto* button = new QRadioButton(QString::fromLatin1(text.label), this);
    button->setObjectName(QString::fromLatin1(text.object_name));
    // Copied so that the handler holds the mode itself and not a reference to the choice, which
    // may be gone by the time of a click.
    const timecode_options mode = choice.mode;
    // Moving from one choice to another fires this twice, once with false for the old button and
    // once with true for the new one.
    connect(button, &QRadioButton::toggled, this, [this, mode](bool checked) { state_.set_checked(mode, checked); });
    return button;
}

void timecode_options_dialog::clear_errors()
{
    state_.clear_errors();
    show_state();
}

void timecode_options_dialog::show_state()
{
    for (const auto& choice : state_.all_choices()) {
        auto* button = radio_buttons_[static_cast<std::size_t>(choice.mode)];
        // Without the blocker, setChecked() would emit this button's toggled signal and write back
        // into the state while it is being read.
        const QSignalBlocker quiet(button);
        button->setEnabled(choice.enabled);
        button->setChecked(choice.checked);
    }
    primary_button_->setEnabled(state_.primary_button_enabled());
}

}  // namespace Skorvan
