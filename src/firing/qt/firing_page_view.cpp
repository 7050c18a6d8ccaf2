#include "firing/qt/firing_page_view.h"

#include "firing/qt/element_widgets.h"
#include "firing/qt/firing_page_list_models.h"
#include "firing/qt/firing_row_delegates.h"
#include "firing/qt/firing_unit_test_view.h"
#include "firing/qt/pin_board_view.h"
#include "firing/qt/script_arm_setup_dialog_view.h"
#include "firing/qt/test_cue_dialog_view.h"
#include "materials/finale3dcsv_dialog.h"
#include "materials/qt/finale3dcsv_dialog_view.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/glyph_pixmap.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/show_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

constexpr int indicator_glyph_size = 18;

// The UTF-16 position in `text` of the code point at `code_points`.
int utf16_offset(const QString& text, std::int32_t code_points)
{
    int offset = 0;
    for (std::int32_t seen = 0; seen < code_points && offset < text.size(); ++seen) {
        offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
    }
    return offset;
}

// A button whose content is laid out inside it: its texts and runs stay separate widgets.
QHBoxLayout* content_row(QPushButton& button)
{
    auto* row = new QHBoxLayout(&button);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->setAlignment(Qt::AlignCenter);
    return row;
}

void fit_to_content(QPushButton& button)
{
    if (auto* row = button.layout()) {
        button.setMinimumSize(row->sizeHint());
    }
}

bool is_user_input(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

template <class Group>
std::vector<std::int32_t> selected_groups(const QListView& list, const Group& groups)
{
    std::vector<std::int32_t> numbers;
    for (const auto& index : list.selectionModel()->selectedIndexes()) {
        numbers.push_back(groups.group_number(index.row()));
    }
    return numbers;
}

}  // namespace

// Builds the page's widgets in their sections; every element the logic names is made by named().
class firing_page_view::sections {
public:
    explicit sections(firing_page_view& view) : v_(view) {}

    void build()
    {
        auto* page = new QVBoxLayout(&v_);
        page->setContentsMargins(8, 8, 8, 8);
        auto* top = new QHBoxLayout();
        top->addWidget(show_files());
        top->addWidget(arming(), 1);
        page->addLayout(top);
        auto* tabs = v_.named<QTabWidget>("firing_page_tabs", &v_);
        tabs->addTab(show_tab(), QStringLiteral("Show"));
        tabs->addTab(tests_tab(), QStringLiteral("Tests"));
        tabs->addTab(firing_tab(), QStringLiteral("Firing"));
        tabs->addTab(pin_board_tab(), QStringLiteral("Pin board"));
        page->addWidget(tabs, 1);
    }

private:
    QPushButton* button(const char* name, QWidget* parent, const QString& text = {})
    {
        auto* made = v_.named<QPushButton>(name, parent);
        made->setText(text);
        return made;
    }

    QPushButton* glyph_button(const char* name, QWidget* parent, std::u32string_view glyphs, const char* text)
    {
        auto* made = button(name, parent, QString::fromLatin1(text));
        made->setIcon(glyphs.size() == 2 ? glyph_pair_icon(segoe_mdl2_assets, glyphs[0], glyphs[1])
                                         : glyph_icon(segoe_mdl2_assets, glyphs[0]));
        made->setIconSize(QSize(glyphs.size() == 2 ? 40 : 20, 20));
        return made;
    }

    QLabel* text_in(QPushButton& owner, const char* name, const char* text)
    {
        auto* label = v_.named<QLabel>(name, &owner);
        label->setText(QString::fromLatin1(text));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (v_.glyph_runs_.contains(name)) {
            // The glyph is drawn once the page is built: its room is kept now, so a button fitted
            // to its content has room for it.
            label->setMinimumSize(indicator_glyph_size, indicator_glyph_size);
        }
        owner.layout()->addWidget(label);
        return label;
    }

    // A button showing one text block.
    QPushButton* text_button(const char* name, const char* text_name, const char* text, QWidget* parent, bool bold = false)
    {
        auto* made = button(name, parent);
        content_row(*made);
        auto* label = text_in(*made, text_name, text);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.4);
            label->setFont(font);
        }
        fit_to_content(*made);
        return made;
    }

    QPushButton* toggle(const char* name, QWidget* parent)
    {
        auto* made = button(name, parent, QStringLiteral("Off"));
        made->setCheckable(true);
        QObject::connect(made, &QPushButton::toggled, made,
                         [made](bool on) { made->setText(on ? QStringLiteral("On") : QStringLiteral("Off")); });
        return made;
    }

    QLabel* label(const char* name, QWidget* parent, const char* text = "")
    {
        auto* made = v_.named<QLabel>(name, parent);
        made->setText(QString::fromLatin1(text));
        return made;
    }

    // Caption and value side by side in a grid, `columns` pairs to a row.
    void captioned(QGridLayout& grid, QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> texts,
                   int columns)
    {
        int at = grid.count() / 2;
        for (const auto& [caption, name] : texts) {
            const int row = at / columns;
            const int column = (at % columns) * 2;
            grid.addWidget(new QLabel(QString::fromLatin1(caption), parent), row, column);
            auto* value = label(name, parent);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid.addWidget(value, row, column + 1);
            ++at;
        }
    }

    QWidget* show_files()
    {
        auto* box = new QGroupBox(QStringLiteral("Show"), &v_);
        auto* grid = new QGridLayout(box);
        grid->addWidget(glyph_button("open_firing_file", box, U"\uF584\uE8E5", "Open show"), 0, 0);
        grid->addWidget(glyph_button("close_firing_file", box, U"\uF584\uE8BB", "Close show"), 1, 0);
        grid->addWidget(button("open_skorvan_csv_file", box, QStringLiteral("Import CSV")), 0, 1);
        grid->addWidget(button("open_finale_generic_csv_file", box, QStringLiteral("Import generic CSV")), 1, 1);
        grid->addWidget(glyph_button("save_adjustments_file", box, U"\uEA86\uE74E", "Save adjustments"), 0, 2);
        grid->addWidget(glyph_button("load_adjustments_file", box, U"\uEA86\uE8E5", "Load adjustments"), 1, 2);
        return box;
    }

    QWidget* arming()
    {
        auto* box = new QGroupBox(QStringLiteral("Arming"), &v_);
        auto* row = new QHBoxLayout(box);
        auto* enable = new QVBoxLayout();
        enable->addWidget(new QLabel(QStringLiteral("Enable"), box));
        enable->addWidget(toggle("arm_button_enable_toggle", box));
        row->addLayout(enable);
        auto* arm = text_button("arm_disarm_button", "arm_disarm_textblock", "ARM / DISARM", box, true);
        arm->setMinimumHeight(56);
        row->addWidget(arm);
        auto* state = v_.named<QFrame>("state_panel", box);
        state->setFrameShape(QFrame::StyledPanel);
        // The state's colours (white, yellow, red, ...) are meant to be read on a dark panel.
        paint_background(*state, 0xFF202020);
        state->setMinimumWidth(160);
        auto* state_row = new QHBoxLayout(state);
        auto* overall = label("overall_state_textblock", state);
        QFont font = overall->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        overall->setFont(font);
        overall->setWordWrap(true);
        state_row->addWidget(overall);
        row->addWidget(state, 1);
        row->addWidget(glyph_button("check_state", box, U"\uE9D9", "Check state"));
        return box;
    }

    QWidget* overrides(QWidget* parent)
    {
        auto* box = new QGroupBox(QStringLiteral("Master overrides"), parent);
        auto* column = new QHBoxLayout(box);
        column->addWidget(text_button("logging_override_button", "logging_override_textblock", "Logging", box));
        column->addWidget(text_button("adaptive_override_button", "adaptive_override_textblock", "Adaptive", box));
        column->addWidget(text_button("discreet_override_button", "discreet_override_textblock", "Discreet", box));
        return box;
    }

    QWidget* show_tab()
    {
        auto* tab = new QWidget(&v_);
        auto* column = new QVBoxLayout(tab);
        auto* header = new QGridLayout();
        captioned(*header, tab,
                  {{"Title", "script_title_text_block"},
                   {"Location", "location_text_block"},
                   {"Client", "client_text_block"},
                   {"Date and time", "date_time_block"},
                   {"Show id", "ff_id_block"}},
                  3);
        column->addLayout(header);
        auto* loading = v_.named<QWidget>("loading_indicator_panel", tab);
        auto* loading_row = new QHBoxLayout(loading);
        auto* progress = v_.named<QProgressBar>("firing_file_load_progress", loading);
        progress->setRange(0, 0);  // busy, with no known end
        loading_row->addWidget(progress);
        loading_row->addWidget(new QLabel(QStringLiteral("Loading the show..."), loading));
        loading->setVisible(false);
        column->addWidget(loading);
        auto* time_line = v_.named<QListView>("time_line_view", tab);
        time_line->setItemDelegate(new time_line_row_delegate(time_line));
        time_line->setUniformItemSizes(true);
        column->addWidget(time_line, 1);
        return tab;
    }

    QWidget* tests_tab()
    {
        auto* tab = new QWidget(&v_);
        auto* column = new QVBoxLayout(tab);
        auto* buttons = new QHBoxLayout();
        buttons->addWidget(glyph_button("do_cue_test", tab, U"\uEE92\uE9D9", "Cue test"));
        buttons->addWidget(glyph_button("do_load_test", tab, U"\uF5FB\uE95E", "Load test"));
        buttons->addStretch();
        buttons->addWidget(overrides(tab));
        column->addLayout(buttons);
        auto* statistics = new QGridLayout();
        captioned(*statistics, tab,
                  {{"Units expected", "firing_units_expected_text_block"},
                   {"Units missing", "firing_units_missing_text_block"},
                   {"Units additional", "firing_units_additional_text_block"},
                   {"Units total", "units_total_text_block"},
                   {"Signal issues", "units_signal_issues_text_block"},
                   {"Arm unlocked", "units_arm_unlocked_text_block"},
                   {"Disarmed", "units_disarmed_text_block"},
                   {"Logging", "units_logging_text_block"},
                   {"Discreet", "units_discreet_text_block"},
                   {"Adaptive", "units_adaptive_text_block"},
                   {"Show cues passed", "cues_passed_ff_text_block"},
                   {"Show cues failed", "cues_failed_ff_text_block"},
                   {"Other cues passed", "cues_passed_additional_text_block"},
                   {"Other cues failed", "cues_failed_additional_text_block"},
                   {"Batteries passed", "batteries_passed_text_block"},
                   {"Batteries failed", "batteries_failed_text_block"},
                   {"Load tests performed", "batteries_load_test_performed_text_block"}},
                  4);
        column->addLayout(statistics);
        auto* units = v_.named<QListView>("firing_units_test_view", tab);
        units->setViewMode(QListView::IconMode);
        units->setResizeMode(QListView::Adjust);
        units->setMovement(QListView::Static);
        column->addWidget(units, 1);
        return tab;
    }

    QWidget* script_clock(QWidget* parent)
    {
        auto* panel = v_.named<QGroupBox>("timing_info_panel", parent);
        panel->setTitle(QStringLiteral("Script firing"));
        auto* column = new QVBoxLayout(panel);
        auto* controls = new QHBoxLayout();
        controls->addWidget(new QLabel(QStringLiteral("Enable"), panel));
        controls->addWidget(toggle("script_arm_disarm_enable_toggle", panel));
        auto* script = button("script_arm_disarm_button", panel);
        content_row(*script);
        v_.glyph_runs_["script_arm_disarm_indicator"] = {DataModels::glyph_text(0xE768), 0xFF808080};
        text_in(*script, "script_arm_disarm_indicator", "");
        text_in(*script, "script_arm_disarm_textblock", "SCRIPT");
        fit_to_content(*script);
        controls->addWidget(script);
        auto* pause = button("script_pause_resume_button", panel);
        content_row(*pause);
        v_.glyph_runs_["script_pause_resume_indicator"] = {DataModels::glyph_text(0xE768), 0xFF000000};
        text_in(*pause, "script_pause_resume_indicator", "");
        pause->setMinimumSize(48, 32);
        controls->addWidget(pause);
        controls->addStretch();
        column->addLayout(controls);
        auto* clocks = new QGridLayout();
        captioned(*clocks, panel,
                  {{"Script clock", "script_clock_textbox"},
                   {"Clock starts at", "script_clock_starts_at_textbox"},
                   {"Starts at", "starts_at_text_box"},
                   {"Starts in", "starts_in_text_box"},
                   {"First lift in", "first_lift_in_textbox"},
                   {"Final lift in", "final_lift_in_textbox"},
                   {"Time now", "time_now_textbox"},
                   {"SMPTE", "smpte_timecode_clock_textbox"},
                   {"FSK", "fsk_timecode_clock_textbox"}},
                  3);
        column->addLayout(clocks);
        return panel;
    }

    QWidget* manual_firing(QWidget* parent)
    {
        auto* box = new QGroupBox(QStringLiteral("Manual firing"), parent);
        auto* grid = new QGridLayout(box);
        auto* command = v_.named<QLineEdit>("manual_firing_command_text_box", box);
        command->setPlaceholderText(QStringLiteral("firing address.cue, ..."));
        grid->addWidget(command, 0, 0, 1, 3);
        grid->addWidget(text_button("manual_firing_command_fire_button", "manual_firing_command_fire_textblock", "FIRE", box),
                        1, 0);
        grid->addWidget(text_button("manual_firing_command_on_button", "manual_firing_command_on_textblock", "ON", box), 1, 1);
        grid->addWidget(text_button("manual_firing_command_off_button", "manual_firing_command_off_textblock", "OFF", box), 1,
                        2);
        auto* on_enter = v_.named<QCheckBox>("fire_on_enter_checkbox", box);
        on_enter->setText(QStringLiteral("Fire on Enter"));
        grid->addWidget(on_enter, 2, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Firing pulse (s)"), box), 3, 0);
        grid->addWidget(v_.named<QLineEdit>("firing_pulse_textbox", box), 3, 1, 1, 2);
        auto* ematch = v_.named<QRadioButton>("igniter_used_ematch_radio_button", box);
        ematch->setText(QStringLiteral("E-match"));
        auto* talon = v_.named<QRadioButton>("igniter_used_talon_radio_button", box);
        talon->setText(QStringLiteral("Talon"));
        grid->addWidget(ematch, 4, 1);
        grid->addWidget(talon, 4, 2);
        auto* clocks = new QGridLayout();
        captioned(*clocks, box,
                  {{"Since arming", "manual_firing_start_clock_textbox"}, {"Since last", "manual_firing_last_clock_textbox"}},
                  2);
        grid->addLayout(clocks, 5, 0, 1, 3);
        return box;
    }

    QListView* group_list(const char* name, QWidget* parent)
    {
        auto* list = v_.named<QListView>(name, parent);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        return list;
    }

    QWidget* firing_tab()
    {
        auto* tab = new QWidget(&v_);
        auto* column = new QVBoxLayout(tab);
        auto* controls = new QHBoxLayout();
        controls->addWidget(script_clock(tab), 3);
        controls->addWidget(manual_firing(tab), 2);
        column->addLayout(controls);
        auto* lists = new QSplitter(Qt::Horizontal, tab);
        auto* active = v_.named<QListView>("active_firing_list_view", lists);
        active->setItemDelegate(new active_firing_row_delegate(active));
        active->setUniformItemSizes(true);
        lists->addWidget(active);
        auto* side = new QWidget(lists);
        auto* side_column = new QVBoxLayout(side);
        side_column->setContentsMargins(0, 0, 0, 0);
        side_column->addWidget(new QLabel(QStringLiteral("Material safety groups"), side));
        side_column->addWidget(group_list("material_safety_groups_list_view", side));
        side_column->addWidget(new QLabel(QStringLiteral("Position safety groups"), side));
        side_column->addWidget(group_list("position_safety_groups_list_view", side));
        auto* pauses = v_.named<QTableView>("script_pause_points_data_grid", side);
        pauses->verticalHeader()->hide();
        pauses->horizontalHeader()->setStretchLastSection(true);
        side_column->addWidget(pauses);
        lists->addWidget(side);
        lists->setStretchFactor(0, 3);
        lists->setStretchFactor(1, 1);
        column->addWidget(lists, 1);
        return tab;
    }

    QWidget* pin_board_tab()
    {
        auto* tab = new QWidget(&v_);
        auto* column = new QVBoxLayout(tab);
        auto* controls = new QHBoxLayout();
        controls->addWidget(new QLabel(QStringLiteral("Pin board"), tab));
        controls->addWidget(toggle("pin_board_arm_toggle", tab));
        auto* all = v_.named<QRadioButton>("pin_board_enable_all_radio_button", tab);
        all->setText(QStringLiteral("All cues"));
        auto* unscripted = v_.named<QRadioButton>("pin_board_enable_unscripted_radio_button", tab);
        unscripted->setText(QStringLiteral("Unscripted cues"));
        controls->addWidget(all);
        controls->addWidget(unscripted);
        auto* continuity = v_.named<QCheckBox>("pin_board_enable_good_continuity_checkbox", tab);
        continuity->setText(QStringLiteral("Good continuity only"));
        controls->addWidget(continuity);
        auto* group_mode = button("pin_board_group_mode_button", tab, QStringLiteral("Group"));
        group_mode->setCheckable(true);
        controls->addWidget(group_mode);
        controls->addWidget(button("pin_board_group_fire_button", tab, QStringLiteral("Fire group")));
        controls->addWidget(text_button("pin_board_action_fire_button", "pin_board_action_fire_textblock", "FIRE", tab));
        controls->addWidget(text_button("pin_board_action_on_button", "pin_board_action_on_textblock", "ON", tab));
        controls->addWidget(text_button("pin_board_action_off_button", "pin_board_action_off_textblock", "OFF", tab));
        controls->addStretch();
        column->addLayout(controls);
        auto* board = v_.named<QListView>("pin_board_firing_list_view", tab);
        board->setDragDropMode(QAbstractItemView::InternalMove);
        column->addWidget(board, 1);
        return tab;
    }

    firing_page_view& v_;
};

firing_page_view::firing_page_view(const firing_page_services_for& services, QWidget* parent)
    : QWidget(parent), dialogs_(std::make_unique<qt_content_dialog_service>(this, Qt::NonModal))
{
    setObjectName(QStringLiteral("firing_page"));
    auto page_services = services(*dialogs_);
    ui_ = &page_services.ui;
    wall_ = &page_services.wall;
    if (!page_services.script_setup) {
        page_services.script_setup = [this] { return open_script_setup_dialog(); };
    }
    if (page_services.logic_dialogs == nullptr) {
        page_services.logic_dialogs = &page_logic_dialogs_;
    }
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
    page_.reset();
}

template <class Widget>
Widget* firing_page_view::named(const char* name, QWidget* parent)
{
    auto* made = new Widget(parent);
    made->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QPushButton, Widget>) {
        // Enter presses no button of the page.
        made->setAutoDefault(false);
        made->setDefault(false);
    }
    elements_[name] = made;
    return made;
}

QWidget* firing_page_view::element(std::string_view name) const
{
    const auto found = elements_.find(name);
    if (found == elements_.end()) {
        throw std::invalid_argument("the firing page has no element " + std::string(name));
    }
    return found->second;
}

template <class Widget>
Widget* firing_page_view::element_as(std::string_view name) const
{
    return qobject_cast<Widget*>(element(name));
}

void firing_page_view::build()
{
    sections(*this).build();
    for (const auto& [name, glyphs] : std::map(glyph_runs_)) {
        set_text(name, glyphs.first);
    }

    active_rows_ = new show_rows_model(page_->active_firing_view_data_list(), this);
    active_sorted_ = new QSortFilterProxyModel(this);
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

    time_line_rows_ = new show_rows_model(page_->time_line(), this);
    element_as<QListView>("time_line_view")->setModel(time_line_rows_);

    test_view_ = new firing_unit_test_view(*element_as<QListView>("firing_units_test_view"), *ui_,
                                           &page_logic_dialogs_);
    pin_board_ = new pin_board_view(*element_as<QListView>("pin_board_firing_list_view"), *ui_,
                                    page_->pin_board_firing_units_data());
}

void firing_page_view::on_click(const char* button, std::function<void()> handler)
{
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

void firing_page_view::connect_events()
{
    auto& page = *page_;
    on_click_async("open_firing_file", [&page] { return page.open_firing_file_pressed(); });
    on_click_async("open_skorvan_csv_file", [&page] { return page.open_skorvan_csv_file_pressed(); });
    on_click_async("open_finale_generic_csv_file", [&page] { return page.open_finale_generic_csv_file_pressed(); });
    on_click("close_firing_file", [&page] { page.close_firing_file_pressed(); });
    on_click_async("save_adjustments_file", [&page] { return page.save_adjustments_file_pressed(); });
    on_click_async("load_adjustments_file", [&page] { return page.load_adjustments_file_pressed(); });
    on_click("do_cue_test", [&page] { page.do_cue_test_pressed(); });
    on_click("do_load_test", [&page] { page.do_load_test_pressed(); });
    on_click("arm_disarm_button", [this] { on_arm_disarm_pressed(); });
    on_click_async("check_state", [&page] { return page.check_state_pressed(); });
    on_click("logging_override_button", [&page] { page.on_logging_override_button_pressed(); });
    on_click("adaptive_override_button", [&page] { page.on_adaptive_override_button_pressed(); });
    on_click("discreet_override_button", [&page] { page.on_discreet_override_button_pressed(); });
    on_click_async("script_arm_disarm_button", [&page] { return page.on_script_arm_disarm_button_pressed(); });
    on_click("script_pause_resume_button", [&page] { page.script_pause_resume_button_pressed(); });
    for (const char* name :
         {"manual_firing_command_fire_button", "manual_firing_command_on_button", "manual_firing_command_off_button"}) {
        on_click(name, [&page, name] { page.on_manual_firing_command_button(name); });
    }

    const auto on_toggle = [this](const char* name, std::function<void()> handler) {
        connect(element_as<QAbstractButton>(name), &QAbstractButton::toggled, this,
                [name, handler = std::move(handler)](bool) { run_guarded(name, handler); });
    };
    on_toggle("arm_button_enable_toggle", [&page] { page.on_arm_button_enable_toggled(); });
    on_toggle("script_arm_disarm_enable_toggle", [&page] { page.on_script_arm_disarm_button_enable_toggled(); });

    auto* pulse = element_as<QLineEdit>("firing_pulse_textbox");
    const auto pulse_changed = [&page] { run_guarded("firing_pulse_textbox", [&page] { page.firing_pulse_textbox_changed(); }); };
    connect(pulse, &QLineEdit::textChanged, this, pulse_changed);
    connect(pulse, &QLineEdit::cursorPositionChanged, this, pulse_changed);

    // The two igniter buttons report being checked, each with its tag. Either may be unchecked by
    // the page, so they are not exclusive by themselves; a click on one unchecks the other.
    const std::array<std::pair<const char*, const char*>, 2> igniters{
        {{"igniter_used_ematch_radio_button", "ematch"}, {"igniter_used_talon_radio_button", "talon"}}};
    for (const auto& [name, tag] : igniters) {
        auto* radio = element_as<QRadioButton>(name);
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::toggled, this, [&page, name = name, tag = tag](bool checked) {
            if (checked) {
                run_guarded(name, [&page, tag] { page.igniter_used_radio_checked(tag); });
            }
        });
    }
    for (const auto& [name, other] : {std::pair{igniters[0].first, igniters[1].first},
                                       std::pair{igniters[1].first, igniters[0].first}}) {
        connect(element_as<QRadioButton>(name), &QRadioButton::clicked, this,
                [this, other = other](bool checked) {
                    if (checked) {
                        element_as<QRadioButton>(other)->setChecked(false);
                    }
                });
    }

    connect_pin_board_events();

    auto* material = element_as<QListView>("material_safety_groups_list_view");
    connect(material->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, material, &page] {
        run_guarded("material_safety_groups_list_view", [&] {
            page.on_material_safety_group_selection_changed(selected_groups(*material, *material_groups_));
        });
    });
    auto* position = element_as<QListView>("position_safety_groups_list_view");
    connect(position->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, position, &page] {
        run_guarded("position_safety_groups_list_view", [&] {
            page.on_position_safety_group_selection_changed(selected_groups(*position, *position_groups_));
        });
    });
}

void firing_page_view::connect_pin_board_events()
{
    auto& page = *page_;
    connect(element_as<QAbstractButton>("pin_board_arm_toggle"), &QAbstractButton::toggled, this, [&page](bool on) {
        run_guarded("pin_board_arm_toggle", [&] { page.on_pin_board_arm_toggled(on); });
    });
    // Checking and unchecking both reach the handler.
    connect(element_as<QAbstractButton>("pin_board_enable_good_continuity_checkbox"), &QAbstractButton::toggled, this,
            [&page](bool checked) {
                run_guarded("pin_board_enable_good_continuity_checkbox",
                            [&] { page.on_pin_board_good_continuity_checked_change(checked); });
            });
    on_click("pin_board_group_mode_button", [&page] { page.on_pin_board_group_mode_button_pressed(); });
    on_click("pin_board_group_fire_button", [&page] { page.on_pin_board_group_fire_button_pressed(); });
    for (const char* name : {"pin_board_action_fire_button", "pin_board_action_on_button", "pin_board_action_off_button"}) {
        on_click(name, [&page, name] { page.on_pin_board_action_button_pressed(name); });
    }
    for (const auto& [name, tag] : {std::pair{"pin_board_enable_all_radio_button", "all"},
                                    std::pair{"pin_board_enable_unscripted_radio_button", "unscripted"}}) {
        connect(element_as<QRadioButton>(name), &QRadioButton::toggled, this, [&page, name = name, tag = tag](bool checked) {
            if (checked) {
                run_guarded(name, [&page, tag] { page.on_pin_board_enable_radio_checked(tag); });
            }
        });
    }
}

void firing_page_view::page_logic_dialog_service::show(logic_dialog& dialog, completion done)
{
    logic_dialog_view* shown = nullptr;
    if (auto* cue_dialog = dynamic_cast<firing_unit_test_cue_dialog*>(&dialog)) {
        shown = new test_cue_dialog_view(*cue_dialog, &view_);
    } else if (auto* import_options = dynamic_cast<finale3dcsv_dialog*>(&dialog)) {
        shown = new finale3dcsv_dialog_view(*import_options, &view_);
    } else {
        throw std::logic_error("the firing page opens only the test cue and import options dialogs");
    }
    view_.open_own_logic_dialog(*shown, std::move(done));
}

void firing_page_view::page_logic_dialog_service::dismiss(logic_dialog& dialog)
{
    for (const auto& open : view_.own_dialogs_) {
        auto* shown = dynamic_cast<logic_dialog_view*>(open.data());
        if (shown != nullptr && &shown->logic() == &dialog) {
            shown->reject();
        }
    }
}

void firing_page_view::open_own_logic_dialog(logic_dialog_view& shown, logic_dialog_service::completion done)
{
    shown.setWindowFlag(Qt::Dialog);
    shown.setWindowModality(Qt::NonModal);
    connect(&shown, &QDialog::finished, &shown, [&shown, done = std::move(done)](int result) {
        shown.deleteLater();
        if (done) {
            run_guarded("page dialog result", [&] { done(static_cast<logic_dialog_result>(result)); });
        }
    });
    own_dialogs_.emplace_back(&shown);
    show_dialog_as_set_up(shown);
}

completion<std::optional<script_arm_setup>> firing_page_view::open_script_setup_dialog()
{
    completion_source<std::optional<script_arm_setup>> done;
    auto logic = std::make_shared<script_arm_setup_dialog>(*wall_);
    auto* shown = new script_arm_setup_dialog_view(*logic, this);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::NonModal);
    connect(shown, &QDialog::finished, shown, [done, logic](int result) {
        done.set_value(result == QDialog::Accepted ? std::optional(logic->result()) : std::nullopt);
    });
    own_dialogs_.emplace_back(shown);
    show_dialog_as_set_up(*shown);
    return done.get_completion();
}

QDialog* firing_page_view::open_own_dialog() const
{
    for (const auto& dialog : own_dialogs_) {
        if (dialog && dialog->isVisible()) {
            return dialog.data();
        }
    }
    return dialogs_->open_dialog();
}

void firing_page_view::on_arm_disarm_pressed()
{
    // A press that disarms also ends every dialog the page has open: the operator wants the
    // system safe, not an answer to a question that no longer matters.
    const bool disarms = page_->arming() || page_->system_armed();
    page_->on_arm_disarm_button_pressed();
    if (disarms) {
        dialogs_->cancel_all();
        for (const auto& dialog : std::exchange(own_dialogs_, {})) {
            if (dialog) {
                dialog->reject();
            }
        }
    }
}

bool firing_page_view::input_blocked_for(QObject* target) const
{
    auto* widget = qobject_cast<QWidget*>(target);
    const QDialog* open = open_own_dialog();
    if (widget == nullptr || open == nullptr || widget->window() != window()) {
        return false;
    }
    const QWidget* arm = element("arm_disarm_button");
    return widget != arm && !arm->isAncestorOf(widget);
}

bool firing_page_view::eventFilter(QObject* watched, QEvent* event)
{
    if (is_user_input(*event) && input_blocked_for(watched)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == elements_.at("manual_firing_command_text_box")) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run_guarded("manual_firing_command_text_box", [this] { page_->manual_firing_command_enter_pressed(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void firing_page_view::set_text(std::string_view element_name, std::string text)
{
    QWidget* target = element(element_name);
    if (const auto run = glyph_runs_.find(element_name); run != glyph_runs_.end()) {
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
    if (const auto run = glyph_runs_.find(element_name); run != glyph_runs_.end()) {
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
    QWidget* target = element(element_name);
    const QColor colour = QColor::fromRgba(argb);
    target->setStyleSheet(QStringLiteral("#%1 { border: 3px solid rgba(%2, %3, %4, %5); border-radius: 4px; padding: 4px; }")
                              .arg(target->objectName())
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue())
                              .arg(colour.alpha()));
}

void firing_page_view::set_selection_highlight(std::string_view element_name, std::optional<std::uint32_t> argb)
{
    QWidget* target = element(element_name);
    QPalette palette = target->palette();
    const QPalette standard = QApplication::palette(target);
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
    time_line_rows_->reset();
}

void firing_page_view::set_firing_units_test_groups(const std::vector<firing_units_test_group>& groups)
{
    test_view_->set_groups_next_turn(groups);
}

void firing_page_view::select_all_items(std::string_view list_view) { element_as<QListView>(list_view)->selectAll(); }

void firing_page_view::refresh_firing_unit_test_items() { test_view_->refresh(); }

void firing_page_view::refresh_pin_board_items() { pin_board_->refresh(); }

}  // namespace Skorvan
