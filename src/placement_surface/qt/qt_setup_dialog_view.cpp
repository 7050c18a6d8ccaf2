/*
 * Builds a settings dialog from the names its logic object lists, then keeps the controls in step
 * with that object. Each name serves as the control's object name, as its key in a map here and as
 * the key in calls to the logic, so it has to match on both sides. User edits go straight to the
 * logic, while refresh() carries text, error marks and the confirm button's state back to the
 * controls. build() must run first, because refresh() does nothing until it has.
 */
#include "placement_surface/qt/qt_setup_dialog_view.h"

#include "platform/qt/icon_glyphs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

// Strips a known ending, turns underscores into spaces and capitalises the first letter, so
// "wall_colour_picker" becomes "Wall colour". A name that is nothing but an ending keeps it, so
// the caption is not left empty.
QString setup_dialog_caption(const std::string& name)
{
    std::string text = name;
    for (const char* ending : {"_textbox", "_picker"}) {
        const std::string e(ending);
        if (text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0) {
            text.resize(text.size() - e.size());
        }
    }
    for (auto& c : text) {
        c = c == '_' ? ' ' : c;
    }
    if (!text.empty()) {
        // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return QString::fromStdString(text);
}

qt_setup_dialog_view::qt_setup_dialog_view(setup_dialog_logic& logic, QWidget* parent)
    : logic_dialog_view(logic, parent), logic_(logic)
{
}

qt_setup_dialog_view::~qt_setup_dialog_view()
{
    // build() hands the logic a pointer to this dialog, which must not outlast it.
    logic_.set_view(nullptr);
}

// The mark starts hidden and is stored under `name`, the key refresh() uses to ask the logic
// whether to show it.
QLabel* qt_setup_dialog_view::make_error_mark(const std::string& name)
{
    auto* mark = new QLabel(this);
    mark->setObjectName(QString::fromStdString(name));
    mark->setPixmap(glyph_icon(wingdings, U'M').pixmap(20, 20));
    mark->setToolTip(QStringLiteral("This value is not valid"));
    mark->setVisible(false);
    marks_[name] = mark;
    return mark;
}

void qt_setup_dialog_view::build(const QString& title)
{
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    auto* above = new QVBoxLayout;
    auto* columns = new QHBoxLayout;
    auto* form = new QFormLayout;
    auto* beside = new QVBoxLayout;
    outer->addLayout(above);
    outer->addLayout(columns);
    columns->addLayout(form);
    columns->addLayout(beside);
    for (const auto& box : logic_.number_boxes()) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromStdString(box));
        // textEdited fires for typing but not for setText, so refresh() does not echo into the
        // logic. The name is captured by copy because the lambda outlives the loop.
        QObject::connect(edit, &QLineEdit::textEdited, this,
                         [this, box](const QString& text) { logic_.set_text(box, text.toStdString()); });
        boxes_[box] = edit;
        // Relies on the box name ending in "_textbox": "width_textbox" gives the mark
        // "width_err_image".
        const std::string value = box.substr(0, box.size() - std::string("_textbox").size());
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(make_error_mark(value + "_err_image"));
        form->addRow(setup_dialog_caption(box), row);
    }
    own_controls(*above, *beside);
    if (!logic_.picker_names().empty()) {
        auto* pickers = new QHBoxLayout;
        for (const auto& name : logic_.picker_names()) {
            auto* column = new QVBoxLayout;
            auto* picker = new QColorDialog(this);
            picker->setObjectName(QString::fromStdString(name));
            // A QColorDialog is a top-level window by default; this flag lets it sit inside the
            // layout.
            picker->setWindowFlags(Qt::Widget);
            picker->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons |
                               QColorDialog::DontUseNativeDialog);
            // Set before the signal is connected, so the starting colour is not reported back as a
            // change.
            picker->setCurrentColor(QColor::fromRgba(logic_.picker_colour(name)));
            QObject::connect(picker, &QColorDialog::currentColorChanged, this,
                             [this, name](const QColor& c) { logic_.set_picker_colour(name, c.rgba()); });
            pickers_[name] = picker;
            column->addWidget(new QLabel(setup_dialog_caption(name), this));
            column->addWidget(picker);
            pickers->addLayout(column);
        }
        outer->addLayout(pickers);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* confirm = buttons->addButton(QString::fromUtf8(setup_dialog_logic::primary_button_text),
                                       QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("primary_button"));
    confirm->setDefault(true);
    auto* cancel =
        buttons->addButton(QString::fromUtf8(setup_dialog_logic::close_button_text), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("close_button"));
    QObject::connect(confirm, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { press(logic_dialog_result::close); });
    outer->addWidget(buttons);
    // Must precede refresh(), which would otherwise return early and leave the boxes unfilled.
    built_ = true;
    logic_.set_view(this);
    refresh();
}

void qt_setup_dialog_view::refresh()
{
    if (!built_) {
        return;
    }
    for (auto& [box, edit] : boxes_) {
        const QString text = QString::fromStdString(logic_.text(box));
        // setText moves the cursor to the end, so rewriting equal text would disturb someone
        // typing mid-value.
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
    for (auto& [name, mark] : marks_) {
        mark->setVisible(logic_.error_shown(name));
    }
    if (auto* confirm = findChild<QPushButton*>(QStringLiteral("primary_button"))) {
        confirm->setEnabled(logic_.primary_enabled());
    }
    refresh_own();
}

}  // namespace Skorvan
