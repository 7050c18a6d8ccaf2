/*
 * Builds the dialog's widgets page by page and files them by name in elements_, so that the logic
 * can read and change them without knowing Qt. User actions go from the widget signals to the
 * logic object, and its answers come back through the named getters and setters, which look the
 * widget up with element(). The getters turn widget contents into plain values and give an empty
 * result when a field holds nothing usable. The constructor has to finish the pages before it
 * connects signals by name, and it attaches the view to the logic last.
 */
#include "firing/qt/script_arm_setup_dialog_view.h"

#include "firing/qt/element_widgets.h"
#include "platform/qt/exception_boundary.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace Skorvan {
namespace {

// Whole numbers separated as the pattern says; none when the text does not match.
std::optional<std::array<int, 3>> numbers_in(const QString& text, const QString& pattern)
{
    // Surrounding blanks are dropped first, so " 9:05 " reads like "9:05". The pattern tests only
    // the shape of the text; ranges are not checked here, so "25:70" comes back as 25 and 70.
    const auto match = QRegularExpression(pattern).match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    std::array<int, 3> values{};
    // lastCapturedIndex() is the number of groups that matched: three for a date, two for a time.
    // "18:05" therefore gives {18, 5, 0}, the last place keeping its zero.
    for (int i = 0; i < match.lastCapturedIndex() && i < 3; ++i) {
        values[static_cast<std::size_t>(i)] = match.captured(i + 1).toInt();
    }
    return values;
}

}  // namespace

// Makes a widget, names it and registers it in elements_ under the same name. The Qt parent owns
// the widget and the map keeps a plain pointer, so a registered widget must not be deleted while
// the dialog is in use. A second widget under the same name would replace the first in the map.
template <class Widget>
Widget* script_arm_setup_dialog_view::add(const char* name, QWidget* parent)
{
    auto* made = new Widget(parent);
    made->setObjectName(QString::fromLatin1(name));
    elements_[name] = made;
    return made;
}

script_arm_setup_dialog_view::script_arm_setup_dialog_view(script_arm_setup_dialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog)
{
    setObjectName(QStringLiteral("script_arm_setup_dialog"));
    setWindowTitle(QStringLiteral("Script firing"));
    auto* column = new QVBoxLayout(this);
    auto* pivot = add<QTabWidget>("clock_type_pivot", this);
    // The order of the tabs is what selected_index() reports for this pivot: 0 for the computer
    // clock, 1 for FSK, 2 for SMPTE. Moving a tab changes the number the logic gets.
    pivot->addTab(computer_page(), QStringLiteral("Computer clock"));
    pivot->addTab(timecode_page("fsk", false), QStringLiteral("FSK timecode"));
    pivot->addTab(timecode_page("smpte", true), QStringLiteral("SMPTE timecode"));
    column->addWidget(pivot);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    primary_ = add<QPushButton>("primary_button", this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("secondary_button"));
    for (auto* button : {primary_, cancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // field would then click one. Turning this off means that arming takes a deliberate press.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(primary_, &QPushButton::clicked, this, [this] {
        run_guarded("script arm setup primary button", [this] {
            // Marks from the previous press go first, so what is shown afterwards belongs to this
            // one. When primary_button_click() returns false the dialog stays open for correction.
            dialog_.clear_errors();
            if (dialog_.primary_button_click()) {
                accept();
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // The logic hears of the cancel before reject() closes the dialog.
        dialog_.secondary_button_click();
        reject();
    });
    // One handler serves both signals below. Qt lets a functor take fewer arguments than the
    // signal sends, so the tab index and the checked flag are dropped, and the logic learns only
    // that a choice changed.
    const auto choices_changed = [this] { run_guarded("script arm setup choice", [this] { dialog_.choices_changed(); }); };
    connect(pivot, &QTabWidget::currentChanged, this, choices_changed);
    // Watching one of the two start choices is enough: they share a parent and exclude each other,
    // so picking either one toggles this button. The lookup throws if computer_page() has not run
    // yet.
    connect(qobject_cast<QRadioButton*>(element("start_now_radio_button")), &QRadioButton::toggled, this, choices_changed);
    // Comes last because the logic may use the view from here on, and by now the pages, primary_
    // and the signal connections are all in place.
    dialog_.attach_view(this);
}

QWidget* script_arm_setup_dialog_view::computer_page()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* start_at = new QHBoxLayout();
    auto* clock = add<QLineEdit>("script_clock_start_at_textbox", page);
    clock->setText(QStringLiteral("0"));
    start_at->addWidget(clock);
    // make_error_image() returns a finished widget, so it cannot go through add() and is entered
    // in the map by hand.
    start_at->addWidget(elements_["script_clock_start_at_err_image"] = make_error_image("script_clock_start_at_err_image", page));
    form->addRow(QStringLiteral("Script time at start (s)"), start_at);
    auto* now = add<QRadioButton>("start_now_radio_button", page);
    // Set before the constructor connects toggled, so this initial choice does not reach the logic
    // as a change. The two start choices have no caption here; set_text() can supply one.
    now->setChecked(true);
    auto* later = add<QRadioButton>("start_at_radio_button", page);
    form->addRow(now);
    form->addRow(later);
    auto* when = new QHBoxLayout();
    // A plain line edit despite its name. selected_date() parses its text, and selected_time()
    // does the same for the time field.
    auto* date = add<QLineEdit>("start_at_date_picker", page);
    date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    auto* time = add<QLineEdit>("start_at_time_picker", page);
    time->setPlaceholderText(QStringLiteral("HH:MM"));
    when->addWidget(date);
    when->addWidget(time);
    when->addWidget(elements_["start_at_err_image"] = make_error_image("start_at_err_image", page));
    form->addRow(QStringLiteral("Start at"), when);
    return page;
}

// Builds the page for one timecode kind. The prefix keeps the two pages' names apart in the shared
// map: "fsk" gives "fsk_start_begins_radio_button", while "smpte" gives its own set. The alignment
// lists and their error image exist only when smpte is true.
QWidget* script_arm_setup_dialog_view::timecode_page(const char* prefix, bool smpte)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    const std::string base(prefix);
    const std::array<std::pair<std::string, const char*>, 3> choices{{
        {base + "_start_begins_radio_button", "Timecode starts the show"},
        {base + "_loss_pauses_radio_button", "Losing timecode pauses the show"},
        {base + "_return_resumes_radio_button", "Timecode returning resumes the show"},
    }};
    for (const auto& [name, caption] : choices) {
        // Each choice stands alone.
        auto* choice = new QRadioButton(QString::fromLatin1(caption), page);
        choice->setObjectName(QString::fromStdString(name));
        // Radio buttons with the same parent exclude each other by default; without this, checking
        // one option would clear the others on the page.
        choice->setAutoExclusive(false);
        elements_[name] = choice;
        form->addRow(choice);
    }
    if (smpte) {
        auto* align = new QHBoxLayout();
        // Each list starts at 0 and rises by one, so an entry's index is also its value: index 7
        // in the hours list shows "07", and the last hour is 23.
        const std::array<std::pair<const char*, int>, 3> lists{{{"smpte_align_hh", 24}, {"smpte_align_mm", 60}, {"smpte_align_ss", 60}}};
        for (const auto& [name, count] : lists) {
            auto* list = add<QComboBox>(name, page);
            for (int value = 0; value < count; ++value) {
                list->addItem(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
            }
            // Has to follow the loop, because adding the first item to an empty combo box selects
            // it. With -1, selected_index() returns no value.
            list->setCurrentIndex(-1);  // nothing chosen yet
            align->addWidget(list);
        }
        align->addWidget(elements_["smpte_align_err_image"] = make_error_image("smpte_align_err_image", page));
        form->addRow(QStringLiteral("Align show time 0 to timecode"), align);
    }
    return page;
}

// Finds a widget by name for the getters and setters. An unknown name or a null entry throws
// std::invalid_argument, so a misspelt name does not pass as an empty field.
QWidget* script_arm_setup_dialog_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    if (found == elements_.end() || found->second == nullptr) {
        throw std::invalid_argument("the script arm setup dialog has no element " + std::string(name));
    }
    return found->second;
}

// Reads line edits only; a known name of another widget kind gives an empty string.
std::string script_arm_setup_dialog_view::text(std::string_view name) const
{
    const auto* box = qobject_cast<QLineEdit*>(element(name));
    return box != nullptr ? box->text().toStdString() : std::string();
}

bool script_arm_setup_dialog_view::is_checked(std::string_view name) const
{
    const auto* button = qobject_cast<QRadioButton*>(element(name));
    return button != nullptr && button->isChecked();
}

// Works for the clock tabs and the alignment lists. Qt's -1 for no current entry, and a widget of
// any other kind, both become an empty optional.
std::optional<std::int32_t> script_arm_setup_dialog_view::selected_index(std::string_view name) const
{
    QWidget* target = element(name);
    int index = -1;
    if (const auto* pivot = qobject_cast<QTabWidget*>(target)) {
        index = pivot->currentIndex();
    } else if (const auto* list = qobject_cast<QComboBox*>(target)) {
        index = list->currentIndex();
    }
    return index >= 0 ? std::optional<std::int32_t>(index) : std::nullopt;
}

// Accepts a four-digit year with one- or two-digit month and day: "2031-7-4" gives {2031, 7, 4},
// while "31-7-4" gives none. An empty field and a malformed one look the same to the caller, who
// needs text() to tell them apart.
std::optional<calendar_date> script_arm_setup_dialog_view::selected_date(std::string_view name) const
{
    const auto* box = qobject_cast<QLineEdit*>(element(name));
    const auto numbers = box ? numbers_in(box->text(), QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$")) : std::nullopt;
    if (!numbers) {
        return std::nullopt;
    }
    return calendar_date{(*numbers)[0], (*numbers)[1], (*numbers)[2]};
}

// The hour may have one digit but the minutes need two: "9:05" gives {9, 5}, "9:5" gives none.
std::optional<clock_time_of_day> script_arm_setup_dialog_view::selected_time(std::string_view name) const
{
    const auto* box = qobject_cast<QLineEdit*>(element(name));
    const auto numbers = box ? numbers_in(box->text(), QStringLiteral("^(\\d{1,2}):(\\d{2})$")) : std::nullopt;
    if (!numbers) {
        return std::nullopt;
    }
    return clock_time_of_day{(*numbers)[0], (*numbers)[1]};
}

void script_arm_setup_dialog_view::set_visible(std::string_view name, bool visible) { element(name)->setVisible(visible); }

void script_arm_setup_dialog_view::set_primary_button_enabled(bool enabled) { primary_->setEnabled(enabled); }

// Changes captions of buttons, radio buttons included. For another kind of widget the call does
// nothing, though an unknown name still throws.
void script_arm_setup_dialog_view::set_text(std::string_view name, std::string text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(element(name))) {
        button->setText(QString::fromStdString(text));
    }
}

}  // namespace Skorvan
