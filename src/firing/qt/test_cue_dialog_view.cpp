/*
 * Lays out the result, the remap fields and the tabs for one unit cue, and lets the logic reach
 * the widgets by name. The constructor files the named widgets in elements_, and the setters and
 * getters look them up there and act according to the widget's real type. Button clicks are passed
 * on as logic results through press(). The cue tabs are not fixed: set_cue_pages() throws the old
 * ones away and builds new ones from the data it is given. The view is attached to the logic only
 * after everything has been built.
 */
#include "firing/qt/test_cue_dialog_view.h"

#include "firing/qt/element_widgets.h"
#include "platform/qt/exception_boundary.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace Skorvan {
namespace {

QLineEdit* read_only_box(const std::string& text, QWidget* parent)
{
    auto* box = new QLineEdit(QString::fromStdString(text), parent);
    box->setReadOnly(true);
    return box;
}

QListWidget* name_list(const std::vector<std::string>& names, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    for (const auto& name : names) {
        list->addItem(QString::fromStdString(name));
    }
    // Caps the height so that many groups do not stretch the dialog; a longer list scrolls.
    list->setMaximumHeight(60);
    return list;
}

// Two columns of captioned boxes, and the two group lists side by side: the dialog stays low
// enough to show whole over the page's tabs.
QWidget* cue_page_widget(const test_cue_dialog_cue_page& page, QWidget* parent)
{
    auto* shown = new QWidget(parent);
    auto* grid = new QGridLayout(shown);
    // Holds pointers to the page's strings, not copies. They are used only within this call, and
    // each box takes its own copy of the text, so the page data need not outlive it.
    const std::array<std::pair<const char*, const std::string*>, 8> boxes{{
        {"Part number", &page.part_number_text_box},
        {"Label", &page.label_description_text_box},
        {"Description", &page.description_text_box},
        {"Type", &page.type_text_box},
        {"Position", &page.position_box},
        {"Angle", &page.angle_text_box},
        {"Calibre", &page.calibre_text_box},
        {"Shots", &page.shots_text_box},
    }};
    // Half the boxes go in each column pair, so 8 boxes make 4 rows. Keep the count even: a ninth
    // box would still give 4 rows and land in a third pair.
    constexpr int rows = static_cast<int>(boxes.size()) / 2;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const auto& [caption, text] = boxes[static_cast<std::size_t>(i)];
        // Each pair takes two grid columns, caption then box. Box 5, "Angle", gets column (5 / 4)
        // * 2 = 2 and row 5 % 4 = 1, with its text in column 3.
        const int column = (i / rows) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(caption), shown), i % rows, column);
        grid->addWidget(read_only_box(*text, shown), i % rows, column + 1);
    }
    // The group captions and lists use the two rows below the boxes, here rows 4 and 5, each
    // spanning one caption and box pair.
    grid->addWidget(new QLabel(QStringLiteral("Material safety groups"), shown), rows, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Position safety groups"), shown), rows, 2, 1, 2);
    grid->addWidget(name_list(page.material_safety_groups, shown), rows + 1, 0, 1, 2);
    grid->addWidget(name_list(page.position_safety_groups, shown), rows + 1, 2, 1, 2);
    return shown;
}

}  // namespace

// Makes a widget owned by the dialog and registers it under its object name, which is how
// element() finds it later.
template <class Widget>
Widget* test_cue_dialog_view::add(const char* name)
{
    auto* made = new Widget(this);
    made->setObjectName(QString::fromLatin1(name));
    elements_[name] = made;
    return made;
}

test_cue_dialog_view::test_cue_dialog_view(firing_unit_test_cue_dialog& dialog, QWidget* parent)
    : logic_dialog_view(dialog, parent), dialog_(dialog)
{
    setObjectName(QStringLiteral("test_cue_dialog"));
    setWindowTitle(QStringLiteral("Unit cue"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    // The verdict can run to several sentences: it wraps, and shows whole.
    auto* verdict = add<QLabel>("cue_result_description_text_box");
    verdict->setWordWrap(true);
    verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    verdict->setMinimumWidth(360);
    form->addRow(QStringLiteral("Test result"), verdict);
    form->addRow(QStringLiteral("Unit address"), add<QLineEdit>("unit_address_text_box"));
    // The map stores plain QWidget pointers, so the box has to be cast back to a line edit before
    // it can be made read-only.
    qobject_cast<QLineEdit*>(elements_["unit_address_text_box"])->setReadOnly(true);
    auto* ignore = add<QCheckBox>("ignore_cue_checkbox");
    ignore->setText(QStringLiteral("Ignore this cue's test result"));
    form->addRow(QString(), ignore);
    // Builds one remap row: an edit box, its error image and a note, each registered under the
    // name passed in. Both remap fields use it, so they keep the same layout and differ only in
    // names and caption.
    const auto remap_row = [&](const char* caption, const char* box, const char* error, const char* note) {
        auto* row = new QHBoxLayout();
        row->addWidget(add<QLineEdit>(box));
        auto* image = make_error_image(error, this);
        elements_[error] = image;
        row->addWidget(image);
        auto* origin = add<QLabel>(note);
        // Hidden explicitly, so showing the dialog does not reveal it; it appears once
        // set_visible() asks for it.
        origin->setVisible(false);
        row->addWidget(origin);
        form->addRow(QString::fromLatin1(caption), row);
    };
    remap_row("Firing address", "firing_address_text_box", "firing_address_err_image", "original_firing_address_text_block");
    remap_row("Cue", "cue_text_box", "cue_err_image", "original_cue_text_block");
    column->addLayout(form);
    pivot_ = add<QTabWidget>("cue_pivot");
    // The stretch factor gives spare height to the tabs rather than to the form above.
    column->addWidget(pivot_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* leave = new QPushButton(QStringLiteral("Leave"), this);
    // The object names follow the result each button sends, not its caption: "Leave" is the
    // primary button and "Apply" the close button. Swapping the names or the results to suit the
    // captions would change what the logic is told.
    leave->setObjectName(QStringLiteral("primary_button"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("close_button"));
    for (auto* button : {leave, apply}) {
        // Keeps Enter in an address or cue box from clicking one of the buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(leave, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    connect(apply, &QPushButton::clicked, this, [this] {
        // Old error marks are cleared before the press, so those left afterwards come from the new
        // attempt.
        run_guarded("test cue dialog close button", [this] { dialog_.clear_errors(); });
        press(logic_dialog_result::close);
    });
    // Attached at the end, since the logic may call the setters from now on, and these need the
    // filled map and pivot_.
    dialog_.attach_view(this);
}

// Throws std::invalid_argument for a name that was never registered, so a wrong name fails at once
// instead of being ignored.
QWidget* test_cue_dialog_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    if (found == elements_.end()) {
        throw std::invalid_argument("the test cue dialog has no element " + std::string(name));
    }
    return found->second;
}

// Handles line edits and labels, so the logic need not know which of the two a name stands for.
// Other widget kinds are left unchanged.
void test_cue_dialog_view::set_text(std::string_view name, std::string text)
{
    QWidget* target = element(name);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->setText(QString::fromStdString(text));
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(QString::fromStdString(text));
    }
}

std::string test_cue_dialog_view::text(std::string_view name) const
{
    QWidget* target = element(name);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        return box->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(target)) {
        return label->text().toStdString();
    }
    return {};
}

void test_cue_dialog_view::set_checked(std::string_view name, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(element(name))) {
        box->setChecked(checked);
    }
}

// Anything other than a check box counts as not checked.
bool test_cue_dialog_view::is_checked(std::string_view name) const
{
    const auto* box = qobject_cast<QCheckBox*>(element(name));
    return box != nullptr && box->isChecked();
}

void test_cue_dialog_view::set_read_only(std::string_view name, bool read_only)
{
    if (auto* box = qobject_cast<QLineEdit*>(element(name))) {
        box->setReadOnly(read_only);
    }
}

// A colour paints the widget. No value takes the colour away: an empty palette makes the widget
// follow its inherited one again, and the background fill is switched off.
void test_cue_dialog_view::set_background(std::string_view name, std::optional<std::uint32_t> argb)
{
    QWidget* target = element(name);
    if (argb) {
        paint_background(*target, *argb);
    } else {
        target->setPalette(QPalette());
        target->setAutoFillBackground(false);
    }
}

void test_cue_dialog_view::set_visible(std::string_view name, bool visible) { element(name)->setVisible(visible); }

// Replaces all the tabs, so a caller passes the complete list and not just additions. An empty
// list hides the tab widget altogether.
void test_cue_dialog_view::set_cue_pages(std::vector<test_cue_dialog_cue_page> pages)
{
    while (pivot_->count() > 0) {
        // Deleting a page also takes its tab out, which lowers the count and ends the loop;
        // removeTab() alone would leave the page alive. Index 0 is right every time because the
        // remaining tabs move down.
        delete pivot_->widget(0);
    }
    for (const auto& page : pages) {
        pivot_->addTab(cue_page_widget(page, pivot_), QString::fromStdString(page.header));
    }
    pivot_->setVisible(!pages.empty());
}

}  // namespace Skorvan
