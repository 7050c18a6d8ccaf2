/*
 * Builds the widgets of the settings page and links them to AppSettingsPage, which does the work
 * behind them. The constructor first makes the sections, whose boxes and marks are entered in
 * boxes_ and marks_, then the page, and last the signal connections. A click or a chosen row goes
 * to the page, which calls back through the view interface to read boxes, show marks and set the
 * message. Page methods that return a completion are started through run_async. The label grid
 * reads the settings through its own table model, not through the page.
 */
#include "shell/qt/app_settings_page_view.h"

#include "platform/qt/icon_glyphs.h"
#include "platform/qt/navigation_view.h"
#include "shell/qt/label_settings_table_model.h"

#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Skorvan {

namespace {

constexpr int box_width = 90;
constexpr int mark_size = 16;
// A floor for fit_grid_height, in pixels like the other sizes here.
constexpr int grid_min_height = 60;
constexpr int progress_width = 120;

// The size is passed along because a string_view need not end in a null character.
QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* caption(std::string_view text, QWidget* parent)
{
    return new QLabel(text_of(text), parent);
}

}  // namespace

app_settings_page_view::app_settings_page_view(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                               DataModels::application_settings& app_settings,
                                               app_settings_page_services services, QWidget* parent)
    : QWidget(parent), dispatcher_(services.dispatcher)
{
    setObjectName(QStringLiteral("AppSettingsPage"));
    // Made before the sections, as build_labels_section hands it to the grid.
    grid_model_ = new label_settings_table_model(app_settings, this);

    auto* tools = new QHBoxLayout();
    tools->addWidget(build_settings_section());
    tools->addWidget(build_fsk_section());
    // The stretch of 1 gives this section the spare width of the row; the other two keep their
    // preferred size.
    tools->addWidget(build_logs_section(), 1);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("settings_message_text_block"));
    // Plain text keeps Qt from reading markup into a message that happens to hold angle brackets.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(build_labels_section());
    layout->addLayout(tools);
    layout->addWidget(message_);
    // The log viewers take the room below; without one the room stays empty, not an empty box.
    nav_view_ = new navigation_view(QStringLiteral("nav_view"), this);
    // The weights 100 and 1 leave nearly all spare height to the viewers while they are shown. A
    // hidden widget is skipped by the layout, and then the stretch below takes that height and the
    // sections stay at the top.
    layout->addWidget(nav_view_, 100);
    layout->addStretch(1);

    // The page receives this object as its view, so every widget the interface methods touch has
    // to exist by now.
    page_ = std::make_unique<AppSettingsPage>(dbg_log, calib_activation, app_settings, *this, services);
    // Comes last because the handlers use page_ without checking it.
    connect_handlers();
}

app_settings_page_view::~app_settings_page_view()
{
    // The page holds a reference to this view, so it goes first, while the maps and child widgets
    // it could still reach are alive.
    page_.reset();
}

// Makes a box and enters it under its enum value, which is how box_text and set_box_text find it.
// Each value should be added once, since a second call would replace the entry and leave the first
// box unreachable.
QLineEdit* app_settings_page_view::add_box(settings_text_box box, const char* name)
{
    // The page is only the first parent; the section's layout makes the box a child of the section
    // when it takes it in.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(box_width);
    boxes_[box] = edit;
    return edit;
}

QLabel* app_settings_page_view::add_mark(settings_error_mark mark, const char* name, std::string_view tooltip)
{
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(glyph_icon(wingdings, U'M').pixmap(mark_size, mark_size));
    image->setToolTip(text_of(tooltip));
    // Hidden explicitly, so showing the page does not bring the mark up with it; set_mark_visible
    // does that.
    image->setVisible(false);
    marks_[mark] = image;
    return image;
}

// The object name doubles as the key into tool_button_icons, so renaming a button here also loses
// its icon unless the table follows. A name without an entry gives a button with text alone.
QPushButton* app_settings_page_view::add_button(const char* name, std::string_view caption_text)
{
    auto* button = new QPushButton(text_of(caption_text), this);
    button->setObjectName(QString::fromLatin1(name));
    const auto icon = std::find_if(tool_button_icons.begin(), tool_button_icons.end(),
                                   [&](const tool_button_icon& entry) { return entry.control == name; });
    if (icon != tool_button_icons.end()) {
        button->setIcon(glyph_icon(icon->font_family, icon->glyphs));
    }
    return button;
}

// Stacks the grid over a form with the chosen label type, the six adjustment boxes and the two
// buttons. It needs grid_model_ and fills part of boxes_ and marks_.
QWidget* app_settings_page_view::build_labels_section()
{
    namespace texts = settings_page_texts;
    auto* section = new QGroupBox(text_of(texts::labels_section), this);
    section->setObjectName(QStringLiteral("labels_section"));

    label_settings_data_grid_ = new QTableView(section);
    label_settings_data_grid_->setObjectName(QStringLiteral("label_settings_data_grid"));
    label_settings_data_grid_->setModel(grid_model_);
    // Whole rows, one at a time: connect_handlers asks for selected rows and takes the first as
    // the choice.
    label_settings_data_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    label_settings_data_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells take no typing; adjustments are typed in the boxes of the form.
    label_settings_data_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    label_settings_data_grid_->verticalHeader()->setVisible(false);
    // The columns share the page's width, so the last is never cut and no sideways scroll is needed.
    QHeaderView* header = label_settings_data_grid_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // Overrides the general mode for column 0, so it must follow the call above. It also needs the
    // model to be set already, since the column has to exist.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    label_settings_data_grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label_settings_data_grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fit_grid_height();
    // An import refills the list: the grid keeps showing every row.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(grid_model_, signal, this, [this] { fit_grid_height(); });
    }
    // Connected apart from the loop because modelReset has another signature, so its pointer does
    // not fit the same list.
    connect(grid_model_, &QAbstractItemModel::modelReset, this, [this] { fit_grid_height(); });

    auto* form = new QGridLayout();
    label_type_text_block_ = new QLabel(section);
    label_type_text_block_->setObjectName(QStringLiteral("label_type_text_block"));
    label_type_text_block_->setTextFormat(Qt::PlainText);
    form->addWidget(caption(texts::label_type_caption, section), 0, 0);
    form->addWidget(label_type_text_block_, 0, 1);
    form->addWidget(add_mark(settings_error_mark::label_type, "label_type_err_image", texts::no_label_type_mark), 0, 2);

    struct adjustment_row {
        std::string_view caption;
        settings_text_box box;
        const char* box_name;
        settings_error_mark mark;
        const char* mark_name;
    };
    // The order here fixes the place in the form: the first three entries fill the left block, the
    // last three the right one.
    const adjustment_row rows[] = {
        {texts::top_caption, settings_text_box::top_adjust, "top_adjust_text_block", settings_error_mark::top_adjust,
         "top_adjust_err_image"},
        {texts::left_caption, settings_text_box::left_adjust, "left_adjust_text_block", settings_error_mark::left_adjust,
         "left_adjust_err_image"},
        {texts::label_width_caption, settings_text_box::label_width_adjust, "label_width_adjust_text_block",
         settings_error_mark::label_width_adjust, "label_width_adjust_err_image"},
        {texts::label_height_caption, settings_text_box::label_height_adjust, "label_height_adjust_text_block",
         settings_error_mark::label_height_adjust, "label_height_adjust_err_image"},
        {texts::column_caption, settings_text_box::column_adjust, "column_adjust_text_block",
         settings_error_mark::column_adjust, "column_adjust_err_image"},
        {texts::row_caption, settings_text_box::row_adjust, "row_adjust_text_block", settings_error_mark::row_adjust,
         "row_adjust_err_image"},
    };
    // Lays the entries out in two blocks of three rows, each block three columns wide. For i = 4,
    // the "Column (mm)" entry, row is 1 + 4 % 3 = 2 and column is 3 * (4 / 3) = 3, so caption, box
    // and mark land in columns 3, 4 and 5, beside "Left (mm)". The bound must match the number of
    // entries in rows.
    for (int i = 0; i < 6; ++i) {
        const int row = 1 + i % 3;
        const int column = 3 * (i / 3);
        form->addWidget(caption(rows[i].caption, section), row, column);
        form->addWidget(add_box(rows[i].box, rows[i].box_name), row, column + 1);
        form->addWidget(add_mark(rows[i].mark, rows[i].mark_name, texts::adjustment_mark), row, column + 2);
    }
    auto* buttons = new QHBoxLayout();
    save_label_ = add_button("save_label", texts::save_label);
    test_print_ = add_button("test_print", texts::test_print);
    // Stays hidden until the page calls set_test_print_visible.
    test_print_->setVisible(false);
    buttons->addWidget(save_label_);
    buttons->addWidget(test_print_);
    buttons->addStretch();
    // Row 4 is the first free one below the boxes in rows 1 to 3; the span of 6 covers both
    // blocks.
    form->addLayout(buttons, 4, 0, 1, 6);
    // Column 6 is empty and takes the spare width, which keeps the fields together at the left.
    form->setColumnStretch(6, 1);

    auto* layout = new QVBoxLayout(section);
    layout->addWidget(label_settings_data_grid_, 1);
    layout->addLayout(form);
    return section;
}

// Sets the grid's height from its header, rows and frame, with room for at least two rows. With a
// header of 24, rows of 30 and a frame of 1, five rows give 24 + 150 + 2 = 176 and an empty list
// gives 24 + 60 + 2 = 86. With rows of 15, one row gives 56, which grid_min_height raises to 60.
void app_settings_page_view::fit_grid_height()
{
    QTableView& grid = *label_settings_data_grid_;
    const int rows = grid.model()->rowCount();
    // An empty grid has no row 0 to measure, so the header's default size stands in. Otherwise the
    // first row's height is taken for all of them.
    const int row_height = rows > 0 ? grid.rowHeight(0) : grid.verticalHeader()->defaultSectionSize();
    const int height = grid.horizontalHeader()->sizeHint().height() + std::max(rows, 2) * row_height + 2 * grid.frameWidth();
    grid.setFixedHeight(std::max(height, grid_min_height));
}

QWidget* app_settings_page_view::build_settings_section()
{
    namespace texts = settings_page_texts;
    auto* section = new QGroupBox(text_of(texts::settings_section), this);
    section->setObjectName(QStringLiteral("settings_section"));
    save_settings_ = add_button("save_settings", texts::save_settings);
    import_settings_ = add_button("import_settings", texts::import_settings);
    export_settings_ = add_button("export_settings", texts::export_settings);
    auto* layout = new QHBoxLayout(section);
    layout->addWidget(save_settings_);
    layout->addWidget(import_settings_);
    layout->addWidget(export_settings_);
    return section;
}

QWidget* app_settings_page_view::build_fsk_section()
{
    namespace texts = settings_page_texts;
    auto* section = new QGroupBox(text_of(texts::fsk_section), this);
    section->setObjectName(QStringLiteral("fsk_section"));
    generate_fsk_ = add_button("generate_fsk", texts::generate_fsk);
    timecode_file_save_progress_ = new QProgressBar(section);
    timecode_file_save_progress_->setObjectName(QStringLiteral("timecode_file_save_progress"));
    timecode_file_save_progress_->setRange(0, 0);  // busy: a ring, not a share
    timecode_file_save_progress_->setTextVisible(false);
    timecode_file_save_progress_->setFixedWidth(progress_width);
    // Shown only while set_timecode_progress_active(true) is in force.
    timecode_file_save_progress_->setVisible(false);

    auto* layout = new QGridLayout(section);
    layout->addWidget(caption(texts::fsk_ff_id_caption, section), 0, 0);
    layout->addWidget(add_box(settings_text_box::fsk_ff_id, "fsk_ff_id_text_block"), 0, 1);
    layout->addWidget(add_mark(settings_error_mark::fsk_ff_id, "fsk_ff_id_err_image", texts::fsk_ff_id_mark), 0, 2);
    layout->addWidget(caption(texts::fsk_duration_caption, section), 0, 3);
    layout->addWidget(add_box(settings_text_box::fsk_duration, "fsk_duration_text_block"), 0, 4);
    layout->addWidget(add_mark(settings_error_mark::fsk_duration, "fsk_duration_err_image", texts::fsk_duration_mark), 0, 5);
    // The button spans the three columns of the file id field, and the progress bar below spans
    // the three of the duration field.
    layout->addWidget(generate_fsk_, 1, 0, 1, 3);
    layout->addWidget(timecode_file_save_progress_, 1, 3, 1, 3);
    return section;
}

QWidget* app_settings_page_view::build_logs_section()
{
    namespace texts = settings_page_texts;
    auto* section = new QGroupBox(text_of(texts::logs_section), this);
    section->setObjectName(QStringLiteral("logs_section"));
    load_log_ = add_button("load_log", texts::load_log);
    auto* layout = new QHBoxLayout(section);
    layout->addWidget(load_log_);
    // Takes the width the section gains from its stretch, so the button stays at the left at its
    // own size.
    layout->addStretch();
    return section;
}

// Starts a page method that returns a completion and attaches an empty continuation on the UI
// dispatcher. The continuation exists only to let a failure surface; its std::monostate stands for
// the result a completion<void> does not have.
void app_settings_page_view::run_async(completion<void> (AppSettingsPage::*handler)())
{
    // A failure is rethrown inside the posted work, which the dispatcher runs inside the
    // exception boundary.
    (page_.get()->*handler)().then(dispatcher_, [](std::monostate) {});
}

void app_settings_page_view::connect_handlers()
{
    // The selection model comes into being with setModel, and a new model would bring a new one,
    // so this connection holds only as long as the grid keeps grid_model_.
    connect(label_settings_data_grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = label_settings_data_grid_->selectionModel()->selectedRows();
        // An empty selection is passed on as no value, so the page also learns that nothing is
        // chosen any more. Otherwise it gets the zero-based row number.
        page_->label_settings_grid_selection_changed(
            rows.isEmpty() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(rows.front().row())));
    });
    // Called directly rather than through run_async, which only takes methods that return a
    // completion<void>.
    connect(save_label_, &QPushButton::clicked, this, [this] { page_->save_label_pressed(); });
    connect(test_print_, &QPushButton::clicked, this, [this] { run_async(&AppSettingsPage::test_print_pressed); });
    connect(save_settings_, &QPushButton::clicked, this,
            [this] { run_async(&AppSettingsPage::save_settings_pressed); });
    connect(import_settings_, &QPushButton::clicked, this,
            [this] { run_async(&AppSettingsPage::import_app_settings_pressed); });
    connect(export_settings_, &QPushButton::clicked, this,
            [this] { run_async(&AppSettingsPage::export_app_settings_pressed); });
    connect(load_log_, &QPushButton::clicked, this, [this] { run_async(&AppSettingsPage::load_log_pressed); });
    connect(generate_fsk_, &QPushButton::clicked, this,
            [this] { run_async(&AppSettingsPage::generate_fsk_pressed); });
    nav_view_->select_by_item([this](std::size_t index) { page_->Nav_view_SelectionChanged(index); });
}

// Returns the raw text as UTF-8, with no trimming or number check. at throws for a box that was
// never added, where operator[] would insert an empty entry and could not be used in a const
// method.
std::string app_settings_page_view::box_text(settings_text_box box) const
{
    return boxes_.at(box)->text().toStdString();
}

void app_settings_page_view::set_box_text(settings_text_box box, const std::string& text)
{
    boxes_.at(box)->setText(QString::fromStdString(text));
}

void app_settings_page_view::set_label_type_text(const std::string& text)
{
    label_type_text_block_->setText(QString::fromStdString(text));
}

void app_settings_page_view::set_mark_visible(settings_error_mark mark, bool visible)
{
    marks_.at(mark)->setVisible(visible);
}

void app_settings_page_view::set_test_print_visible(bool visible)
{
    test_print_->setVisible(visible);
}

void app_settings_page_view::set_timecode_progress_active(bool active)
{
    timecode_file_save_progress_->setVisible(active);
}

// The colour goes into a style sheet without its alpha: 0xFF336699 becomes "color: #336699;", and
// 0x80336699 would give the same.
void app_settings_page_view::set_message(const std::string& text, std::uint32_t argb)
{
    message_->setVisible(!text.empty());
    message_->setText(QString::fromStdString(text));
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(argb).name(QColor::HexRgb)));
}

// Hiding the view also takes it out of the layout's share of the height.
void app_settings_page_view::set_log_viewers_visible(bool visible)
{
    nav_view_->setVisible(visible);
}

navigation_host& app_settings_page_view::nav_view()
{
    return nav_view_->host();
}

// Callers should go by the returned position, which is the one the navigation view reports, rather
// than by the index they asked for.
std::size_t app_settings_page_view::insert_nav_item(std::size_t index, navigation_item item, navigation_page page)
{
    return nav_view_->insert_item(index, std::move(item), page.contract, page.widget);
}

void app_settings_page_view::remove_nav_item(std::size_t index)
{
    nav_view_->remove_item(index);
}

}  // namespace Skorvan
