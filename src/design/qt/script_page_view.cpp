#include "design/qt/script_page_view.h"

#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/error_image.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/qt_print_canvas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Skorvan {

using PlacementSurface::placement_surface_widget;

namespace {

constexpr int header_box_width = 90;

}  // namespace

script_page_view::script_page_view(std::shared_ptr<script_page> page, const debug_log& dbg_log, QWidget* parent)
    : QWidget(parent), page_(std::move(page)), dbg_log_(dbg_log), printing_canvas_(new qt_print_canvas(this))
{
    setObjectName(QStringLiteral("script_page"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build_header());
    layout->addWidget(build_surfaces(), 1);
}

// The surfaces draw on the page's canvases and the page prints on this view's canvas: both go
// while the page still lives, and a page not yet destroyed is destroyed before them.
script_page_view::~script_page_view()
{
    page_->attach_view(nullptr);
    if (!page_->destroyed()) {
        page_->destroy();
    }
    delete timeline_;
    delete site_plan_;
}

void script_page_view::keep(QWidget* widget) { elements_[widget->objectName().toStdString()] = widget; }

QWidget* script_page_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    return found == elements_.end() ? nullptr : found->second;
}

QWidget* script_page_view::build_header()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("script_header"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);

    // A labelled text box with its error mark, in the header's first row; every edit the user
    // types is a change of the script.
    int column = 0;
    const auto add_text_box = [&](const char* label, const char* name, const char* mark) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), header), 0, column++);
        auto* box = new QLineEdit(header);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(header_box_width);
        grid->addWidget(box, 0, column++);
        auto* error = make_error_image(mark, header);
        grid->addWidget(error, 0, column++);
        keep(box);
        keep(error);
        return box;
    };
    auto* title = add_text_box("Title", "script_title_text_block", "script_title_err_image");
    title->setPlaceholderText(QStringLiteral("Script title"));
    auto* client = add_text_box("Client", "client_text_block", "client_err_image");
    auto* location = add_text_box("Location", "location_text_block", "location_err_image");

    // The second row: when and how the show fires, and the script's own buttons.
    auto* second = new QHBoxLayout();
    auto* date = new QDateEdit(QDate::currentDate(), header);
    date->setObjectName(QStringLiteral("show_date_picker"));
    date->setCalendarPopup(true);
    auto* time = new QTimeEdit(QTime(21, 0), header);
    time->setObjectName(QStringLiteral("show_time_picker"));
    auto* adaptive = new QCheckBox(QStringLiteral("Adaptive firing"), header);
    adaptive->setObjectName(QStringLiteral("adaptive_firing_checkbox"));
    second->addWidget(new QLabel(QStringLiteral("Show date"), header));
    second->addWidget(date);
    second->addWidget(time);
    second->addWidget(adaptive);
    second->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Save"), header);
    save->setObjectName(QStringLiteral("save_script"));
    auto* close = new QPushButton(QStringLiteral("Close"), header);
    close->setObjectName(QStringLiteral("close_script"));
    second->addWidget(save);
    second->addWidget(close);
    grid->addLayout(second, 1, 0, 1, column);
    for (QWidget* widget : std::initializer_list<QWidget*>{date, time, adaptive, save, close}) {
        keep(widget);
    }

    connect(title, &QLineEdit::textEdited, this, [this](const QString& text) {
        run_guarded("script title", [&] {
            page_->script_header_edited("script_title_text_block");
            page_->script_title_text_block_changed(text.toStdString());
        });
    });
    for (auto* box : {client, location}) {
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            run_guarded("script header", [&] { page_->script_header_edited(box->objectName().toStdString()); });
        });
    }
    connect(date, &QDateEdit::dateChanged, this, [this] {
        if (!page_writing_) {
            page_->script_header_edited("show_date_picker");
        }
    });
    connect(time, &QTimeEdit::timeChanged, this, [this] {
        if (!page_writing_) {
            page_->script_header_edited("show_time_picker");
        }
    });
    connect(adaptive, &QCheckBox::clicked, this, [this] { page_->script_header_edited("adaptive_firing_checkbox"); });
    connect(close, &QPushButton::clicked, this, [this] {
        run_guarded("close script", [&] { page_->close_script_pressed(); });
    });
    connect(save, &QPushButton::clicked, this, [this] { lacks("save_script", "save_script_pressed"); });
    return header;
}

QTabWidget* script_page_view::build_surfaces()
{
    auto* pivot = new QTabWidget(this);
    pivot->setObjectName(QStringLiteral("script_pivot"));
    timeline_ = new placement_surface_widget(page_->timeline_placement_canvas(), pivot);
    timeline_->setObjectName(QStringLiteral("timeline_placement_grid"));
    timeline_->resized = [this](double width, double height) {
        run_guarded("timeline size", [&] { page_->timeline_placement_grid_size_changed(width, height); });
    };
    site_plan_ = new placement_surface_widget(page_->site_plan_canvas(), pivot);
    site_plan_->setObjectName(QStringLiteral("site_plan_grid"));
    site_plan_->resized = [this](double width, double height) {
        run_guarded("site plan size", [&] { page_->site_plan_grid_size_changed(width, height); });
    };
    pivot->addTab(timeline_, QStringLiteral("Design"));
    pivot->addTab(site_plan_, QStringLiteral("Site plan"));
    keep(timeline_);
    keep(site_plan_);
    return pivot;
}

void script_page_view::lacks(std::string_view element, std::string_view call) const
{
    dbg_log_.log("Script page view: no element " + std::string(element) + " for " + std::string(call));
}

void script_page_view::set_text(std::string_view element, std::string text)
{
    QWidget* target = this->element(element);
    page_writing_ = true;
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->setText(QString::fromStdString(text));
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(QString::fromStdString(text));
    } else {
        lacks(element, "set_text");
    }
    page_writing_ = false;
}

void script_page_view::set_visible(std::string_view element, bool visible)
{
    if (QWidget* target = this->element(element)) {
        target->setVisible(visible);
    } else {
        lacks(element, "set_visible");
    }
}

void script_page_view::set_checked(std::string_view element, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(this->element(element))) {
        page_writing_ = true;
        button->setChecked(checked);
        page_writing_ = false;
    } else {
        lacks(element, "set_checked");
    }
}

void script_page_view::set_icon_glyphs(std::string_view element, std::string_view font_family, std::u32string glyphs)
{
    if (auto* button = qobject_cast<QAbstractButton*>(this->element(element))) {
        button->setIcon(glyph_icon(font_family, glyphs));
    } else {
        lacks(element, "set_icon_glyphs");
    }
}

void script_page_view::set_enabled(std::string_view element, bool enabled)
{
    if (QWidget* target = this->element(element)) {
        target->setEnabled(enabled);
    } else {
        lacks(element, "set_enabled");
    }
}

void script_page_view::set_tooltip(std::string_view element, std::string text)
{
    if (QWidget* target = this->element(element)) {
        target->setToolTip(QString::fromStdString(text));
    } else {
        lacks(element, "set_tooltip");
    }
}

std::string script_page_view::text(std::string_view element) const
{
    QWidget* target = this->element(element);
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
    if (auto* button = qobject_cast<QAbstractButton*>(this->element(element))) {
        return button->isChecked();
    }
    lacks(element, "is_checked");
    return false;
}

void script_page_view::set_suggestions(std::string_view element, std::vector<std::string> suggestions)
{
    auto* box = qobject_cast<QLineEdit*>(this->element(element));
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
}

std::vector<std::size_t> script_page_view::selected_rows(std::string_view element) const
{
    auto* grid = qobject_cast<QAbstractItemView*>(this->element(element));
    if (grid == nullptr || grid->selectionModel() == nullptr) {
        lacks(element, "selected_rows");
        return {};
    }
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void script_page_view::set_selected_rows(std::string_view element, std::vector<std::size_t> rows)
{
    auto* grid = qobject_cast<QAbstractItemView*>(this->element(element));
    if (grid == nullptr || grid->selectionModel() == nullptr || grid->model() == nullptr) {
        lacks(element, "set_selected_rows");
        return;
    }
    QItemSelection selection;
    for (const std::size_t row : rows) {
        const QModelIndex index = grid->model()->index(static_cast<int>(row), 0);
        selection.select(index, index);
    }
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::string script_page_view::selected_header(std::string_view pivot) const
{
    if (auto* tabs = qobject_cast<QTabWidget*>(this->element(pivot))) {
        return tabs->tabText(tabs->currentIndex()).toStdString();
    }
    lacks(pivot, "selected_header");
    return {};
}

bool script_page_view::has_focus(std::string_view element) const
{
    QWidget* target = this->element(element);
    return target != nullptr && target->hasFocus();
}

void script_page_view::set_focus(std::string_view element)
{
    if (QWidget* target = this->element(element)) {
        target->setFocus(Qt::OtherFocusReason);
    } else {
        lacks(element, "set_focus");
    }
}

void script_page_view::open_flyout(std::string_view element)
{
    auto* button = qobject_cast<QToolButton*>(this->element(element));
    if (button == nullptr || button->menu() == nullptr) {
        lacks(element, "open_flyout");
        return;
    }
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
}

print_canvas& script_page_view::printing_canvas() { return *printing_canvas_; }

}  // namespace Skorvan
