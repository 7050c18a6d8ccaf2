/*
 * Builds the widgets of a script page and lets the page read and write them by element name. The
 * constructor runs the section builders, which record widgets in a name map and in a struct of
 * typed pointers, and then hooks the controls to the controller. Calls from the page arrive as a
 * name and a value: named() finds the widget, a cast picks its kind where that matters, and the Qt
 * call follows. Here an unknown name throws, while a widget of an unsuitable kind is logged and
 * left unchanged. Teardown follows a fixed order, because page and widgets depend on each other.
 */
#include "design/qt/script_page_view.h"

#include "design/qt/script_data_grid.h"
#include "design/qt/script_page_hook_up.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/qt_print_canvas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace Skorvan {

namespace {

// Buttons whose content is two glyphs side by side rather than one glyph with a badge.
constexpr std::array<std::string_view, 2> glyph_pair_buttons{"save_script", "close_script"};

}  // namespace

// The page serves as its own controller. The pointer is copied, not moved, because the same
// argument list also dereferences it and argument order is not fixed.
script_page_view::script_page_view(std::shared_ptr<script_page> page, const debug_log& dbg_log, QWidget* parent)
    : script_page_view(page, *page, dbg_log, parent)
{
}

script_page_view::script_page_view(std::shared_ptr<script_page> page, script_page_controller& controller,
                                   const debug_log& dbg_log, QWidget* parent)
    : QWidget(parent), page_(std::move(page)), dbg_log_(dbg_log), printing_canvas_(new qt_print_canvas(this))
{
    // The canvas is made in the initializer list and not by make(), so its object name must be set
    // by hand before keep(), which uses that name as the key.
    setObjectName(QStringLiteral("script_page"));
    controls_.page = this;
    printing_canvas_->setObjectName(QStringLiteral("printing_canvas"));
    controls_.printing_canvas = printing_canvas_;
    keep(printing_canvas_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The pivots come first because later builders parent their tabs to them. arrange_design_tab()
    // must follow build_cues(), whose box it places in the splitter.
    build_pivots();
    layout->addWidget(controls_.script_pivot, 1);
    build_wiring_and_reports();
    build_site_plan();
    build_timeline();
    build_sequence_step_functions();
    build_sequence_positions_and_materials();
    build_cue_material_fields();
    build_sequence_function_and_numbering();
    build_cues();
    arrange_design_tab();
    build_script_positions_and_safety_groups();
    build_script_header();
    // Hooking up comes last, when the builders have filled the pointers. Initial values set while
    // building, such as the 21:00 show time, therefore reach no controller.
    hook_up(controls_, controller);
}

// The surfaces draw on the page's canvases and the page prints on this view's canvas: both go
// while the page still lives, and a page not yet destroyed is destroyed before them.
script_page_view::~script_page_view()
{
    page_->attach_view(nullptr);
    if (!page_->destroyed()) {
        page_->destroy();
    }
    // Deleted by hand because page_ is released after this body but before the QWidget base
    // deletes its children; left to the base, these two could outlive the page they draw from.
    // Deleting a child also takes it off its parent's list, so it is not deleted twice.
    delete controls_.timeline_placement_canvas;
    delete controls_.site_plan_canvas;
}

// The widget must already carry its object name. A second widget with the same name replaces the
// first in the map, which holds plain pointers and owns nothing.
void script_page_view::keep(QWidget* widget) { elements_[widget->objectName().toStdString()] = widget; }

QWidget* script_page_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    return found == elements_.end() ? nullptr : found->second;
}

QWidget& script_page_view::named(std::string_view name) const
{
    QWidget* found = element(name);
    if (found == nullptr) {
        throw std::invalid_argument("script page view: no element " + std::string(name));
    }
    return *found;
}

// Only logs: the caller then returns, with an empty or false result where it owes one.
void script_page_view::lacks(std::string_view element, std::string_view call) const
{
    dbg_log_.log("Script page view: element " + std::string(element) + " takes no " + std::string(call));
}

// The page's writes of the date and time are not the user's edits of the header: those two
// report no change while the page writes them.
void script_page_view::set_text(std::string_view element, std::string text)
{
    // The kinds tested here do not derive from one another, so at most one cast succeeds. A date
    // or time that does not parse, such as "24:00:00", gives an invalid value, which the Qt editor
    // ignores, keeping what it showed.
    QWidget* target = &named(element);
    const QString value = QString::fromStdString(text);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(value);
    } else if (auto* date = qobject_cast<QDateEdit*>(target)) {
        const QSignalBlocker quiet(date);
        date->setDate(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")));
    } else if (auto* time = qobject_cast<QTimeEdit*>(target)) {
        const QSignalBlocker quiet(time);
        time->setTime(QTime::fromString(value, QStringLiteral("HH:mm:ss")));
    } else {
        lacks(element, "set_text");
    }
}

void script_page_view::set_visible(std::string_view element, bool visible)
{
    named(element).setVisible(visible);
}

void script_page_view::set_checked(std::string_view element, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&named(element))) {
        button->setChecked(checked);
    } else {
        lacks(element, "set_checked");
    }
}

void script_page_view::set_icon_glyphs(std::string_view element, std::string_view font_family, std::u32string glyphs)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&named(element))) {
        // Two glyphs alone are not enough: the button must also be listed in glyph_pair_buttons.
        // "save_script" with two glyphs gets them side by side; another button with two passes the
        // whole string to glyph_icon().
        const bool pair = glyphs.size() == 2 && std::find(glyph_pair_buttons.begin(), glyph_pair_buttons.end(),
                                                          element) != glyph_pair_buttons.end();
        button->setIcon(pair ? glyph_pair_icon(font_family, glyphs[0], glyphs[1]) : glyph_icon(font_family, glyphs));
    } else {
        lacks(element, "set_icon_glyphs");
    }
}

void script_page_view::set_enabled(std::string_view element, bool enabled)
{
    named(element).setEnabled(enabled);
}

void script_page_view::set_tooltip(std::string_view element, std::string text)
{
    named(element).setToolTip(QString::fromStdString(text));
}

// Uses the same date and time formats as set_text(), so a written value reads back unchanged:
// "21:00:00" gives "21:00:00". Buttons can be written but not read here; asking for one logs and
// returns an empty string.
std::string script_page_view::text(std::string_view element) const
{
    QWidget* target = &named(element);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        return box->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(target)) {
        return label->text().toStdString();
    }
    if (auto* date = qobject_cast<QDateEdit*>(target)) {
        return date->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    }
    if (auto* time = qobject_cast<QTimeEdit*>(target)) {
        return time->time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    }
    lacks(element, "text");
    return {};
}

bool script_page_view::is_checked(std::string_view element) const
{
    if (auto* button = qobject_cast<QAbstractButton*>(&named(element))) {
        return button->isChecked();
    }
    lacks(element, "is_checked");
    return false;
}

void script_page_view::set_suggestions(std::string_view element, std::vector<std::string> suggestions)
{
    auto* box = qobject_cast<QLineEdit*>(&named(element));
    // Needs a box from suggestion_box(), whose completer runs on a string list model. A plain text
    // box has no completer, so it ends in the log.
    auto* model = box && box->completer() ? qobject_cast<QStringListModel*>(box->completer()->model()) : nullptr;
    if (model == nullptr) {
        lacks(element, "set_suggestions");
        return;
    }
    QStringList list;
    list.reserve(static_cast<qsizetype>(suggestions.size()));
    for (const auto& suggestion : suggestions) {
        list.append(QString::fromStdString(suggestion));
    }
    model->setStringList(list);
    // The list drops down while the user types in the box, as a suggestion box's does.
    if (box->hasFocus() && !list.isEmpty()) {
        box->completer()->complete();
    }
}

std::vector<std::size_t> script_page_view::selected_rows(std::string_view element) const
{
    auto* grid = qobject_cast<QAbstractItemView*>(&named(element));
    if (grid == nullptr) {
        lacks(element, "selected_rows");
        return {};
    }
    return selected_rows_of(*grid);
}

void script_page_view::set_selected_rows(std::string_view element, std::vector<std::size_t> rows)
{
    auto* grid = qobject_cast<QAbstractItemView*>(&named(element));
    // A grid has no model until set_item_sources() gives it one, so a selection set earlier is
    // logged and dropped.
    if (grid == nullptr || grid->selectionModel() == nullptr || grid->model() == nullptr) {
        lacks(element, "set_selected_rows");
        return;
    }
    QItemSelection selection;
    for (const std::size_t row : rows) {
        // Column 0 stands for the row, since the Rows flag below widens it to every column.
        // Collecting the rows first makes one selection change of them, and an empty list clears
        // the selection.
        const QModelIndex index = grid->model()->index(static_cast<int>(row), 0);
        selection.select(index, index);
    }
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::string script_page_view::selected_header(std::string_view pivot) const
{
    if (auto* tabs = qobject_cast<QTabWidget*>(&named(pivot))) {
        return tabs->tabText(tabs->currentIndex()).toStdString();
    }
    lacks(pivot, "selected_header");
    return {};
}

bool script_page_view::has_focus(std::string_view element) const { return named(element).hasFocus(); }

void script_page_view::set_focus(std::string_view element)
{
    named(element).setFocus(Qt::OtherFocusReason);
}

// Both flyouts open under their control: the part-number box's over the matching materials, the
// configure button's menu over the audio controls.
void script_page_view::open_flyout(std::string_view element)
{
    QWidget& anchor = named(element);
    // Recognised by address, because this flyout is a separate widget and not a button's menu.
    if (&anchor == controls_.sequence_positions_cue_part_number_suggest_box) {
        part_number_flyout_->move(anchor.mapToGlobal(QPoint(0, anchor.height())));
        part_number_flyout_->show();
        return;
    }
    auto* button = qobject_cast<QToolButton*>(&anchor);
    if (button == nullptr || button->menu() == nullptr) {
        lacks(element, "open_flyout");
        return;
    }
    // The point (0, height) is the button's lower left corner, turned into the screen position
    // popup() expects. popup() returns at once and does not wait for a choice.
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
}

print_canvas& script_page_view::printing_canvas() { return *printing_canvas_; }

}  // namespace Skorvan
