/*
 * Builds the firing page's widgets, creates the page logic behind them and carries out what that
 * logic asks of its elements. The constructor gets the services through a callback, fills in the
 * dialog hooks left unset, creates the logic, builds widgets and models over the logic's lists,
 * and then attaches itself as the view. From there control runs both ways: clicks reach the logic
 * through guarded handlers, and the logic calls back with element names that are looked up in one
 * map. Glyph texts and button faces are remembered beside the widgets, because a picture or a
 * style sheet has to be redrawn whole when one part of it changes.
 */
#include "firing/qt/firing_page_view.h"

#include "firing/qt/element_widgets.h"
#include "firing/qt/firing_page_list_models.h"
#include "firing/qt/firing_page_view_sections.h"
#include "firing/qt/firing_unit_test_view.h"
#include "firing/qt/pin_board_view.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/glyph_pixmap.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/qt_content_dialog_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

// The UTF-16 position in `text` of the code point at `code_points`.
int utf16_offset(const QString& text, std::int32_t code_points)
{
    // A surrogate pair advances two units, anything else one, so in "a😀b" code point 2 is at
    // offset 3. A count past the end stops at the text's size, and a negative one gives 0.
    int offset = 0;
    for (std::int32_t seen = 0; seen < code_points && offset < text.size(); ++seen) {
        offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
    }
    return offset;
}

}  // namespace

firing_page_view::firing_page_view(const firing_page_services_for& services, QWidget* parent)
    : QWidget(parent), dialogs_(std::make_unique<qt_content_dialog_service>(this, Qt::NonModal))
{
    setObjectName(QStringLiteral("firing_page"));
    // Set before the services are requested, so a dialog shown through this service appears inside
    // the page from the start.
    dialogs_->set_presenter([this](QDialog& dialog) { present_in_page(dialog); });
    auto page_services = services(*dialogs_);
    // Both pointers are taken before page_services is moved into the page below.
    ui_ = &page_services.ui;
    wall_ = &page_services.wall;
    if (!page_services.script_setup) {
        page_services.script_setup = [this] { return open_script_setup_dialog(); };
    }
    if (page_services.logic_dialogs == nullptr) {
        page_services.logic_dialogs = &page_logic_dialogs_;
    }
    // The logic comes before the widgets because build() binds models to lists it owns. It gets
    // its view only after build(), when element names resolve. The event filter goes last, since
    // it looks up elements by name and sees the events of the whole application.
    page_ = std::make_unique<FiringPage>(std::move(page_services));
    build();
    connect_events();
    page_->attach_view(this);
    qApp->installEventFilter(this);
}

firing_page_view::~firing_page_view()
{
    qApp->removeEventFilter(this);
    // A dialog still open is left unanswered: its answer would resume arming on a page that is gone.
    page_->attach_view(nullptr);
    // Ended here rather than with the members, while the child widgets and the dialog service
    // still exist.
    page_.reset();
}

QWidget* firing_page_view::element(std::string_view name) const
{
    // An unknown name throws, whereas element_as gives null for an element of another widget type.
    const auto found = elements_.find(name);
    if (found == elements_.end()) {
        throw std::invalid_argument("the firing page has no element " + std::string(name));
    }
    return found->second;
}

void firing_page_view::build()
{
    sections(*this).build();
    // Loops over a copy because set_text writes to glyph_runs_ itself. This pass turns the stored
    // glyph texts into pictures.
    for (const auto& [name, glyphs] : std::map(glyph_runs_)) {
        set_text(name, glyphs.first);
    }

    active_rows_ = new show_rows_model(page_->active_firing_view_data_list(), this);
    active_sorted_ = new QSortFilterProxyModel(this);
    // The view shows the proxy, so its row numbers follow fire time and can differ from positions
    // in the page's list. The dynamic filter keeps that order as rows change.
    active_sorted_->setSourceModel(active_rows_);
    active_sorted_->setSortRole(fire_time_role);
    active_sorted_->setDynamicSortFilter(true);
    active_sorted_->sort(0, Qt::AscendingOrder);
    element_as<QListView>("active_firing_list_view")->setModel(active_sorted_);

    material_groups_ = new safety_groups_model(page_->material_script_firing_safety_groups(), this);
    element_as<QListView>("material_safety_groups_list_view")->setModel(material_groups_);
    position_groups_ = new safety_groups_model(page_->position_script_firing_safety_groups(), this);
    element_as<QListView>("position_safety_groups_list_view")->setModel(position_groups_);

    pause_points_ = new pause_points_model(page_->script_pause_points(), this);
    element_as<QTableView>("script_pause_points_data_grid")->setModel(pause_points_);

    // Shown in the list's own order, with no proxy. The model keeps a pointer to the list, so it
    // must stay the same object for the page's life.
    time_line_rows_ = new show_rows_model(page_->time_line(), this);
    element_as<QListView>("time_line_view")->setModel(time_line_rows_);

    test_view_ = new firing_unit_test_view(*element_as<QListView>("firing_units_test_view"), *ui_,
                                           &page_logic_dialogs_);
    pin_board_ = new pin_board_view(*element_as<QListView>("pin_board_firing_list_view"), *ui_,
                                    page_->pin_board_firing_units_data());
}

void firing_page_view::on_click(const char* button, std::function<void()> handler)
{
    // The name is captured as a bare pointer, so it must outlive the connection, as a string
    // literal does.
    connect(element_as<QAbstractButton>(button), &QAbstractButton::clicked, this,
            [button, handler = std::move(handler)] { run_guarded(button, handler); });
}

void firing_page_view::on_click_async(const char* button, std::function<completion<void>()> handler)
{
    on_click(button, [this, handler = std::move(handler)] {
        // A failure is rethrown inside the posted continuation, which runs in the boundary.
        handler().then(*ui_, [](std::monostate) {});
    });
}

void firing_page_view::set_text(std::string_view element_name, std::string text)
{
    QWidget* target = element(element_name);
    if (const auto run = glyph_runs_.find(element_name); run != glyph_runs_.end()) {
        // Kept even when drawn as a picture, since a label showing a pixmap has no text for text()
        // to read back. Text that is not a glyph falls through to setText, which replaces the
        // picture.
        run->second.first = text;
        if (auto* label = qobject_cast<QLabel*>(target); label != nullptr && is_glyph_text(text)) {
            label->setPixmap(glyph_pixmap(segoe_mdl2_assets, text, QColor::fromRgba(run->second.second), indicator_glyph_size));
            return;
        }
    }
    if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(QString::fromStdString(text));
    } else if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->setText(QString::fromStdString(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(QString::fromStdString(text));
    }
}

std::string firing_page_view::text(std::string_view element_name) const
{
    QWidget* target = element(element_name);
    if (const auto run = glyph_runs_.find(element_name); run != glyph_runs_.end()) {
        return run->second.first;
    }
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        return box->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(target)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        return button->text().toStdString();
    }
    return {};
}

void firing_page_view::set_foreground(std::string_view element_name, std::uint32_t argb)
{
    QWidget* target = element(element_name);
    paint_foreground(*target, argb);
    // A text inside a button with a face of its own takes its colour from style rules, which
    // override a palette.
    if (auto* label = qobject_cast<QLabel*>(target)) {
        const QColor colour = QColor::fromRgba(argb);
        label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                                 .arg(colour.red())
                                 .arg(colour.green())
                                 .arg(colour.blue())
                                 .arg(colour.alpha()));
    }
    if (const auto run = glyph_runs_.find(element_name); run != glyph_runs_.end()) {
        // The colour is baked into the picture, so it is stored first and the glyph then redrawn
        // with it.
        run->second.second = argb;
        set_text(element_name, run->second.first);
    }
}

void firing_page_view::set_enabled(std::string_view element_name, bool enabled) { element(element_name)->setEnabled(enabled); }

void firing_page_view::set_tooltip(std::string_view element_name, std::string tooltip)
{
    element(element_name)->setToolTip(QString::fromStdString(tooltip));
}

void firing_page_view::set_checked(std::string_view element_name, bool checked)
{
    if (auto* button = element_as<QAbstractButton>(element_name)) {
        // Emits toggled but not clicked, so handlers wired through on_click do not run.
        button->setChecked(checked);
    }
}

bool firing_page_view::is_checked(std::string_view element_name) const
{
    const auto* button = element_as<QAbstractButton>(element_name);
    return button != nullptr && button->isChecked();
}

void firing_page_view::set_border(std::string_view element_name, std::uint32_t argb)
{
    // Creates the entry on first use, with the other colour at 0, meaning none. restyle() relies
    // on the entry being there.
    faces_[std::string(element_name)].border = argb;
    restyle(element_name);
}

void firing_page_view::set_background(std::string_view element_name, std::uint32_t argb)
{
    if (qobject_cast<QAbstractButton*>(element(element_name)) == nullptr) {
        paint_background(*element(element_name), argb);
        return;
    }
    faces_[std::string(element_name)].background = argb;
    restyle(element_name);
}

// A button with neither frame nor face keeps its ordinary look. Otherwise its frame is always as
// wide, so choosing an action moves nothing; a face without a frame of its own is edged in a
// darker shade of itself, and a pressed face darkens.
void firing_page_view::restyle(std::string_view element_name)
{
    QWidget* target = element(element_name);
    const auto& face = faces_.find(element_name)->second;
    const QColor border = QColor::fromRgba(face.border);
    const QColor background = QColor::fromRgba(face.background);
    // Alpha alone decides whether a colour counts as set.
    if (border.alpha() == 0 && background.alpha() == 0) {
        target->setStyleSheet({});
        return;
    }
    const auto rgba = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    // For a background of 0xFFC80000 and no border, red 200 becomes an edge of 200 / 1.6 = 125
    // and, while pressed, a face of about 200 / 1.3 = 154.
    const QColor edge = border.alpha() != 0 ? border : background.darker(160);
    // Selecting by object name keeps the frame off child widgets such as a label inside the
    // button. The rule stays open here: a background closes it and opens the pressed rule, and the
    // last brace closes whichever is open.
    QString sheet = QStringLiteral("#%1 { border: 3px solid %2; border-radius: 4px; padding: 4px; ")
                        .arg(target->objectName(), rgba(edge));
    if (background.alpha() != 0) {
        sheet += QStringLiteral("background-color: %1; } #%2:pressed { background-color: %3; ")
                     .arg(rgba(background), target->objectName(), rgba(background.darker(130)));
    }
    sheet += QStringLiteral("}");
    target->setStyleSheet(sheet);
}

void firing_page_view::set_selection_highlight(std::string_view element_name, std::optional<std::uint32_t> argb)
{
    QWidget* target = element(element_name);
    QPalette palette = target->palette();
    const QPalette standard = QApplication::palette(target);
    // Both groups are set so the colour holds when the window loses focus. No colour restores the
    // application's own.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         argb ? QColor::fromRgba(*argb) : standard.color(group, QPalette::Highlight));
    }
    target->setPalette(palette);
}

void firing_page_view::select_text(std::string_view element_name, std::int32_t start, std::int32_t length)
{
    if (auto* box = element_as<QLineEdit>(element_name)) {
        const QString text = box->text();
        // Start and length count code points while QLineEdit counts UTF-16 units, so both ends are
        // converted and subtracted. In "😀ab", start 0 and length 2 select 3 units.
        const int from = utf16_offset(text, start);
        box->setSelection(from, utf16_offset(text, start + length) - from);
    }
}

void firing_page_view::focus(std::string_view element_name) { element(element_name)->setFocus(); }

void firing_page_view::pause_points_changed() { pause_points_->reset(); }

void firing_page_view::set_loading(bool loading) { element("loading_indicator_panel")->setVisible(loading); }

// The page hands over its own list: the model reads it, and a new source is a reset.
void firing_page_view::set_time_line(const std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>>&)
{
    // The argument is not read: the model is still bound to the list from build(), which must
    // already hold the new rows.
    time_line_rows_->reset();
}

void firing_page_view::set_firing_units_test_groups(const std::vector<firing_units_test_group>& groups)
{
    test_view_->set_groups_next_turn(groups);
}

// The name must belong to a QListView, as the cast result is used directly.
void firing_page_view::select_all_items(std::string_view list_view) { element_as<QListView>(list_view)->selectAll(); }

// This view and the pin board exist once build() has run, which is before the page is given its
// view.
void firing_page_view::refresh_firing_unit_test_items() { test_view_->refresh(); }

void firing_page_view::refresh_pin_board_items() { pin_board_->refresh(); }

}  // namespace Skorvan
