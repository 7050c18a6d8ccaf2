/*
 * Provides the common body of the unit pages: a scrolling column of sections whose controls are
 * known by object name. Derived pages build sections with the make_ and add_ methods and then call
 * wire_actions. From then on, the page logic writes to and reads from controls by name, while
 * clicks, toggles and closing flyouts come back through report to one action handler. Names that
 * match no control of a fitting type are ignored by the setters, and read as empty or unchecked.
 */
#include "unit_pages/qt/unit_page_view.h"

#include "platform/qt/comms_lamp.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/glyph_pixmap.h"
#include "platform/qt/html_view.h"
#include "unit_pages/unit_page_controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Skorvan {

namespace controls = unit_page_controls;

namespace {

constexpr int lamp_size = 20;
constexpr int button_glyph_size = 18;
constexpr int text_glyph_size = 24;

// A string_view need not end in a null character, so its length is passed along.
QString qt_name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// Sets the colour for both text roles of the palette, keeping its alpha, and records it as a
// property from which the exact value can be read back.
void paint_text(QWidget* widget, std::uint32_t argb)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(argb));
    palette.setColor(QPalette::Text, QColor::fromRgba(argb));
    widget->setPalette(palette);
    widget->setProperty("text_colour", QVariant::fromValue<uint>(argb));
}

}  // namespace

unit_page_view::unit_page_view(const QString& object_name, QWidget* parent) : QWidget(parent)
{
    setObjectName(object_name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area, so sections stretch with the window
    // and scroll only when they do not fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget(scroll);
    sections_ = new QVBoxLayout(content_);
    scroll->setWidget(content_);
    outer->addWidget(scroll);
}

unit_page_view::~unit_page_view()
{
    // Runs before anything is torn down, so a page that still reaches for its controls while
    // closing finds them.
    if (closing) {
        run_guarded("unit page view closing", closing);
    }
    // The flyouts go with the base's destructor, after this class has gone: no more reports.
    for (auto* flyout : findChildren<QFrame*>()) {
        if (flyout->property("flyout").toBool()) {
            flyout->removeEventFilter(this);
        }
    }
}

// The search goes through all descendants, including the flyouts, which are children of this
// widget although they open as windows. Names must be unique within a page, as only one match is
// returned; without a match the result is null.
QWidget* unit_page_view::control(std::string_view name) const { return findChild<QWidget*>(qt_name(name)); }

void unit_page_view::set_text(std::string_view name, const std::string& text, std::uint32_t argb)
{
    QWidget* widget = control(name);
    const QString shown = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(shown);
        // Only labels take the colour; text boxes and buttons keep the one they have.
        paint_text(label, argb);
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        box->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(shown);
    }
}

// Draws the glyphs as a picture, on a button as its icon and on a label as its pixmap. The request
// itself is kept in properties, on other kinds of widget too, so what was asked for can be read
// back without looking at pixels.
void unit_page_view::set_glyphs(std::string_view name, std::string_view font, const std::string& glyphs, std::uint32_t argb,
                                std::optional<double> size)
{
    QWidget* widget = control(name);
    if (widget == nullptr) {
        return;
    }
    widget->setProperty("glyph_font", qt_name(font));
    widget->setProperty("glyphs", QString::fromStdString(glyphs));
    widget->setProperty("glyph_colour", QVariant::fromValue<uint>(argb));
    // An invalid QVariant removes the property, so a size from an earlier call does not linger.
    widget->setProperty("glyph_size", size ? QVariant(*size) : QVariant());
    const QColor colour = QColor::fromRgba(argb);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A given size is rounded to whole pixels, 17.6 becoming 18; without one, buttons use 18
        // and labels 24.
        const int pixels = size ? static_cast<int>(std::lround(*size)) : button_glyph_size;
        const QPixmap picture = glyph_pixmap(font, glyphs, colour, pixels);
        button->setIcon(QIcon(picture));
        // Icon sizes are in logical pixels, so the picture's size is divided by its pixel ratio:
        // 36 pixels at a ratio of 2 give 18. An empty picture still reserves the requested square.
        button->setIconSize(picture.isNull() ? QSize(pixels, pixels) : picture.size() / picture.devicePixelRatio());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        const int pixels = size ? static_cast<int>(std::lround(*size)) : text_glyph_size;
        label->setPixmap(glyph_pixmap(font, glyphs, colour, pixels));
    }
}

void unit_page_view::set_visible(std::string_view name, bool visible)
{
    if (QWidget* widget = control(name)) {
        widget->setVisible(visible);
    }
}

void unit_page_view::set_enabled(std::string_view name, bool enabled)
{
    if (QWidget* widget = control(name)) {
        widget->setEnabled(enabled);
    }
}

void unit_page_view::set_lamp_image(std::string_view image)
{
    if (auto* lamp = qobject_cast<QLabel*>(control(controls::comms_activity_lamp))) {
        lamp->setPixmap(comms_lamp_pixmap(image, lamp_size));
        lamp->setProperty("lamp_image", qt_name(image));
    }
}

void unit_page_view::show_html(const std::string& html)
{
    if (auto* view = dynamic_cast<html_view*>(control(controls::log_web_view))) {
        view->navigate_to_string(html);
    }
}

void unit_page_view::set_revealed(std::string_view name, bool revealed)
{
    if (auto* box = qobject_cast<QLineEdit*>(control(name))) {
        // Changes only how the box displays its text; field_text returns the real characters in
        // either mode.
        box->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    }
}

void unit_page_view::close_flyout(std::string_view flyout)
{
    if (QWidget* widget = control(flyout)) {
        // Hiding an open flyout raises the same Hide event as the user dismissing it, so
        // eventFilter reports its name in both cases.
        widget->hide();
    }
}

// Adds or removes a tab without destroying its page. Repeated calls with the same state change
// nothing, because the tab's index is checked first.
void unit_page_view::set_pivot_item_shown(std::string_view item, bool shown)
{
    auto* pivot = qobject_cast<QTabWidget*>(control(controls::pivot));
    QWidget* page = control(item);
    if (pivot == nullptr || page == nullptr) {
        return;
    }
    const int index = pivot->indexOf(page);
    if (shown && index < 0) {
        // The tab goes to the end, whatever place it had before. Its label comes from the
        // "pivot_label" property, which must have been set on the page beforehand.
        pivot->addTab(page, page->property("pivot_label").toString());
    } else if (!shown && index >= 0) {
        // removeTab does not delete the page, which stays a descendant of the pivot. That is why
        // control() can still find it when it is to be shown again.
        pivot->removeTab(index);
        page->hide();
    }
}

std::string unit_page_view::field_text(std::string_view name) const
{
    if (auto* box = qobject_cast<QLineEdit*>(control(name))) {
        return box->text().toStdString();
    }
    return {};
}

bool unit_page_view::is_checked(std::string_view name) const
{
    auto* button = qobject_cast<QAbstractButton*>(control(name));
    // A name without a button reads as unchecked.
    return button != nullptr && button->isChecked();
}

void unit_page_view::set_action_handler(action_handler handler) { handler_ = std::move(handler); }

void unit_page_view::report(std::string_view control_name)
{
    if (handler_) {
        auto handler = handler_;  // the handler may replace itself (a page destroyed by the action)
        run_guarded("unit page action", [&] { handler(control_name); });
    }
}

// Connects the named buttons that exist now, those in flyouts included, to report. Call it once,
// after all sections are built: a second call would connect everything again and report each click
// twice.
void unit_page_view::wire_actions()
{
    for (auto* button : findChildren<QAbstractButton*>()) {
        const std::string name = button->objectName().toStdString();
        // Radio buttons report nothing when chosen; their state can be read with is_checked when
        // another button commits it.
        if (name.empty() || qobject_cast<QRadioButton*>(button) != nullptr) {
            continue;
        }
        if (qobject_cast<QCheckBox*>(button) != nullptr) {
            // toggled comes after the state has changed, so the handler reads the new one. Unlike
            // clicked, it also fires when code changes the check mark.
            connect(button, &QCheckBox::toggled, this, [this, name](bool) { report(name); });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, name] { report(name); });
        }
    }
}

// Watches the flyouts, on which make_flyout installs it, and reports a flyout's name when it
// hides. The event is only observed and still goes on to the flyout.
bool unit_page_view::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->property("flyout").toBool()) {
        report(watched->objectName().toStdString());
    }
    return QWidget::eventFilter(watched, event);
}

// Sections.

QLabel* unit_page_view::add_text_block(QFormLayout* form, const char* caption, std::string_view name)
{
    // Made without a parent: the label becomes a child of the form's widget once the form belongs
    // to one, and from then on control() can find it.
    auto* value = new QLabel;
    value->setObjectName(qt_name(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    form->addRow(tr(caption), value);
    return value;
}

QLineEdit* unit_page_view::add_text_box(QFormLayout* form, const char* caption, std::string_view name)
{
    auto* box = new QLineEdit;
    box->setObjectName(qt_name(name));
    // Wide enough for a serial number or an adjustment with its decimals, however the form is
    // squeezed beside the status section.
    box->setMinimumWidth(100);
    box->setMaximumWidth(160);
    form->addRow(tr(caption), box);
    return box;
}

QPushButton* unit_page_view::make_button(QWidget* parent, std::string_view name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(qt_name(name));
    button->setToolTip(tip);
    return button;
}

// Builds the rows shared by the unit pages, then appends the caller's own in the order given. Each
// row pairs a caption with the object name of its value.
QGroupBox* unit_page_view::make_status_section(QWidget* into, const QString& title,
                                               std::initializer_list<std::pair<const char*, std::string_view>> rows)
{
    auto* box = new QGroupBox(title, into);
    auto* form = new QFormLayout(box);
    auto* link = new QWidget;
    auto* link_row = new QHBoxLayout(link);
    link_row->setContentsMargins(0, 0, 0, 0);
    auto* lamp = new QLabel;
    lamp->setObjectName(qt_name(controls::comms_activity_lamp));
    // The fixed size keeps the lamp's place in the row even while it has no picture.
    lamp->setFixedSize(lamp_size, lamp_size);
    link_row->addWidget(lamp);
    auto* quality = new QLabel;
    quality->setObjectName(qt_name(controls::comms_quality_text_block));
    link_row->addWidget(quality, 1);
    form->addRow(tr("Link"), link);
    add_text_block(form, "Serial number", controls::serial_number_text_block);
    add_text_block(form, "Firmware version", controls::firmware_version_text_block);
    auto* arm_lock = add_text_block(form, "Arm lock", controls::arm_lock_state_text_block);
    arm_lock->setToolTip(tr("Open padlock: arming is unlocked. Closed padlock: arming is locked."));
    add_text_block(form, "Supply", controls::power_supply_text_block);
    for (const auto& [caption, name] : rows) {
        add_text_block(form, caption, name);
    }
    return box;
}

QGroupBox* unit_page_view::make_firmware_section(QWidget* into)
{
    auto* box = new QGroupBox(tr("Firmware"), into);
    auto* row = new QHBoxLayout(box);
    row->addWidget(make_button(box, controls::reprogram_button, tr("Update firmware"), tr("Load a firmware image file into the unit")));
    row->addWidget(make_button(box, controls::stop_reprogram, tr("Stop update"), tr("Stop the firmware update")));
    auto* state = new QLabel(box);
    state->setObjectName(qt_name(controls::firmware_upgrade_state_text_block));
    state->setWordWrap(true);
    // The state text takes the spare width and wraps, so a long message does not push the buttons
    // aside.
    row->addWidget(state, 1);
    return box;
}

QGroupBox* unit_page_view::make_log_section(QWidget* into)
{
    auto* box = new QGroupBox(tr("Unit log"), into);
    auto* column = new QVBoxLayout(box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_button(box, controls::retrieve_log, tr("Retrieve log"), tr("Read the unit's event log")));
    buttons->addWidget(make_button(box, controls::stop_retrieve_log, tr("Stop"), tr("Stop reading the log")));
    buttons->addWidget(make_button(box, controls::save_log, tr("Save log"), tr("Save the log to a file")));
    buttons->addWidget(make_button(box, controls::load_log, tr("Load log"), tr("Add a saved log file to this log")));
    buttons->addWidget(make_button(box, controls::clear_log, tr("Clear log"), tr("Erase the log in the unit")));
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* status = new QLabel(box);
    status->setObjectName(qt_name(controls::log_status_text_block));
    column->addWidget(status);
    auto* web = new html_view(box);
    web->setObjectName(qt_name(controls::log_web_view));
    // Keeps the log readable when the page is short: the content then scrolls rather than
    // squeezing the view below this height. The stretch below gives it whatever height is left
    // over.
    web->setMinimumHeight(180);
    column->addWidget(web, 1);
    return box;
}

QGroupBox* unit_page_view::make_calibration_area(QWidget* into,
                                                std::initializer_list<std::pair<const char*, std::string_view>> fields,
                                                std::initializer_list<std::pair<const char*, std::string_view>> readouts)
{
    auto* box = new QGroupBox(tr("Calibration (service mode)"), into);
    // Naming the whole box lets set_visible and set_enabled act on all of the calibration controls
    // at once.
    box->setObjectName(qt_name(controls::calibration_area));
    auto* column = new QVBoxLayout(box);
    auto* columns = new QHBoxLayout;
    // Two columns of fields keep a long form within the window's height.
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Rounds up, so the left column gets the odd entry. With 3 fields and 4 read-outs, half is (7
    // + 1) / 2 = 4: the fields and the first read-out go left, the other three read-outs right.
    const std::size_t half = (fields.size() + readouts.size() + 1) / 2;
    std::size_t placed = 0;
    for (const auto& [caption, name] : fields) {
        // The count is compared before it is raised, so entries 0 to half - 1 go left. It runs on
        // through the read-outs below, which continue where the fields stopped.
        add_text_box(placed++ < half ? left : right, caption, name);
    }
    for (const auto& [caption, name] : readouts) {
        add_text_block(placed++ < half ? left : right, caption, name);
    }
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addStretch(1);
    // The fields have had no parent widget so far; joining the box's layout makes them children of
    // the box.
    column->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_button(box, controls::calib_get, tr("Read calibration"), tr("Read the unit's calibration")));
    buttons->addWidget(make_button(box, controls::calib_set, tr("Write calibration"), tr("Write these values to the unit")));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

QFrame* unit_page_view::make_flyout(std::string_view name)
{
    // A popup is a window of its own that closes on a click outside it. It still has this widget
    // as its parent, so it is found by name and deleted along with the page.
    auto* flyout = new QFrame(this, Qt::Popup);
    flyout->setObjectName(qt_name(name));
    flyout->setFrameShape(QFrame::StyledPanel);
    // eventFilter and the destructor recognise flyouts by this property, so a flyout made without
    // it would neither report its closing nor be released from the filter.
    flyout->setProperty("flyout", true);
    flyout->installEventFilter(this);
    flyout->hide();
    return flyout;
}

void unit_page_view::opens_flyout(QAbstractButton* button, QFrame* flyout)
{
    // With the flyout as context, the connection ends when the flyout is destroyed. In a page that
    // calls wire_actions last, this runs before the click is reported, so the handler finds the
    // flyout already open.
    connect(button, &QAbstractButton::clicked, flyout, [button, flyout] {
        // Sized anew on each opening, because its texts may have changed since the last one.
        flyout->adjustSize();
        // The flyout is a window and needs screen coordinates: for a button 24 pixels high, the
        // point (0, 24) just below its left edge is mapped to the screen.
        flyout->move(button->mapToGlobal(QPoint(0, button->height())));
        flyout->show();
    });
}

void unit_page_view::add_password_controls(QWidget* row)
{
    // The row must already have a box layout, since the buttons are appended to it without a
    // check.
    auto* layout = qobject_cast<QBoxLayout*>(row->layout());
    // It starts without a caption; set_text or set_glyphs can give it one by name.
    auto* password_button = make_button(row, controls::password_set, QString(), tr("Set the unit's password"));
    auto* arm_button = make_button(row, controls::arm_unlock_set, tr("Arm lock"), tr("Lock or unlock arming"));
    layout->addWidget(password_button);
    layout->addWidget(arm_button);

    const auto password_box = [](QWidget* parent, std::string_view name) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(qt_name(name));
        box->setEchoMode(QLineEdit::Password);
        // Input beyond 16 characters is cut off by the box itself.
        box->setMaxLength(16);
        return box;
    };
    const auto reveal = [](QWidget* parent, std::string_view name) {
        // The check box changes no password box on its own: wire_actions reports its toggling by
        // name, and set_revealed is what switches the echo of a box.
        auto* check = new QCheckBox(QObject::tr("Show"), parent);
        check->setObjectName(qt_name(name));
        return check;
    };
    // Why the last command failed, shown in the open flyout, which grows to hold it.
    const auto result_line = [](QWidget* parent, std::string_view name) {
        auto* line = new QLabel(parent);
        line->setObjectName(qt_name(name));
        // Keeps a message containing angle brackets from being read as markup.
        line->setTextFormat(Qt::PlainText);
        return line;
    };

    QFrame* password_flyout = make_flyout(controls::password_set_flyout);
    auto* password_form = new QFormLayout(password_flyout);
    password_form->addRow(tr("Existing password"), password_box(password_flyout, controls::existing_password));
    password_form->addRow(QString(), reveal(password_flyout, controls::existing_password_reveal_checkbox));
    password_form->addRow(tr("New password"), password_box(password_flyout, controls::new_password));
    password_form->addRow(tr("Retype new password"), password_box(password_flyout, controls::retype_new_password));
    password_form->addRow(QString(), reveal(password_flyout, controls::new_password_reveal_checkbox));
    password_form->addRow(QString(), make_button(password_flyout, controls::password_set_confirm, tr("Set password"),
                                                 tr("Send the new password to the unit")));
    password_form->addRow(result_line(password_flyout, controls::password_set_result));
    // Holds the flyout at the size its layout asks for, so it resizes by itself when the result
    // line gains or loses text while open.
    password_form->setSizeConstraint(QLayout::SetFixedSize);
    opens_flyout(password_button, password_flyout);

    QFrame* arm_flyout = make_flyout(controls::arm_unlock_set_flyout);
    auto* arm_form = new QFormLayout(arm_flyout);
    arm_form->addRow(tr("Password"), password_box(arm_flyout, controls::arm_unlock_password));
    arm_form->addRow(QString(), reveal(arm_flyout, controls::arm_unlock_password_reveal_checkbox));
    auto* unlocked = new QRadioButton(tr("Unlocked"), arm_flyout);
    unlocked->setObjectName(qt_name(controls::arm_unlock_unlocked));
    auto* locked = new QRadioButton(tr("Locked"), arm_flyout);
    locked->setObjectName(qt_name(controls::arm_unlock_locked));
    // The two radio buttons exclude each other because they share a parent. Starting with this one
    // checked means that applying without a choice reads as locked, never as neither.
    locked->setChecked(true);
    arm_form->addRow(tr("Arming"), unlocked);
    arm_form->addRow(QString(), locked);
    arm_form->addRow(QString(), make_button(arm_flyout, controls::arm_unlock_commit, tr("Apply"),
                                            tr("Send the arm lock setting to the unit")));
    arm_form->addRow(result_line(arm_flyout, controls::arm_unlock_result));
    arm_form->setSizeConstraint(QLayout::SetFixedSize);
    opens_flyout(arm_button, arm_flyout);
}

}  // namespace Skorvan
