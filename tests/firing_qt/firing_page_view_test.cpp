// The firing page's widgets, offscreen, over the firing page bench's fakes: every element exists
// under its name and kind, each event reaches the logic, the logic's texts, colours and states
// reach the widgets, the lists follow the page's collections, and DISARM stays in reach while a
// dialog of the page is open.

#include "firing/active_firing_list_view_item.h"
#include "firing/firing_page_brushes.h"
#include "firing/qt/firing_page_list_models.h"
#include "firing/qt/firing_page_view.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/temporary_folder.h"
#include "firing_qt/firing_page_view_bench.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <fstream>
#include <memory>

namespace Skorvan {
namespace {

namespace brushes = firing_page_brushes;
using testing::firing_page_view_bench;
using testing::recorded_tx;

// What an element is expected to be, told apart by Qt class and, for buttons and grids, by one
// property. The two toggle kinds are checked alike, so the difference between them in the table is
// information for the reader.
enum class kind { button, toggle_switch, toggle_button, text_box, check_box, radio_button, grid_view, list_view,
                  data_grid, panel, progress, text };

// One row of the table below. The name is the Qt object name that findChild looks up, so it has to
// match the widget's objectName letter for letter.
struct element_case {
    const char* name;
    kind expected;
};

// Decides by cast and property whether a widget is of the expected kind. qobject_cast gives null
// for a null pointer as well as for a wrong class, so a missing widget yields false in each case
// and needs no check of its own.
bool has_kind(QWidget* widget, kind expected)
{
    auto* button = qobject_cast<QPushButton*>(widget);
    auto* list = qobject_cast<QListView*>(widget);
    switch (expected) {
    case kind::button:
        // A checkable button is refused here, so a toggle listed as a plain button fails the test,
        // and so does the reverse in the case below.
        return button != nullptr && !button->isCheckable();
    case kind::toggle_switch:
    case kind::toggle_button:
        return button != nullptr && button->isCheckable();
    case kind::text_box:
        return qobject_cast<QLineEdit*>(widget) != nullptr;
    case kind::check_box:
        return qobject_cast<QCheckBox*>(widget) != nullptr;
    case kind::radio_button:
        return qobject_cast<QRadioButton*>(widget) != nullptr;
    case kind::grid_view:
        // A grid is a QListView in which several entries can be selected at once. The list_view
        // case does not look at the selection mode, so a grid listed as list_view would pass too.
        return list != nullptr && list->selectionMode() == QAbstractItemView::MultiSelection;
    case kind::list_view:
        return list != nullptr;
    case kind::data_grid:
        return qobject_cast<QTableView*>(widget) != nullptr;
    case kind::panel:
        return widget != nullptr;
    case kind::progress:
        return qobject_cast<QProgressBar*>(widget) != nullptr;
    case kind::text:
        return qobject_cast<QLabel*>(widget) != nullptr;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is added without a case.
    return false;
}

// The names the page's widgets must carry. Other tests find widgets by the same names, so renaming
// a widget means changing it here and in those tests.
const element_case elements[] = {
    {"open_firing_file", kind::button},
    {"open_skorvan_csv_file", kind::button},
    {"open_finale_generic_csv_file", kind::button},
    {"close_firing_file", kind::button},
    {"save_adjustments_file", kind::button},
    {"load_adjustments_file", kind::button},
    {"arm_button_enable_toggle", kind::toggle_switch},
    {"arm_disarm_button", kind::button},
    {"check_state", kind::button},
    {"do_cue_test", kind::button},
    {"do_load_test", kind::button},
    {"logging_override_button", kind::button},
    {"adaptive_override_button", kind::button},
    {"discreet_override_button", kind::button},
    {"script_arm_disarm_enable_toggle", kind::toggle_switch},
    {"script_arm_disarm_button", kind::button},
    {"script_pause_resume_button", kind::button},
    {"manual_firing_command_text_box", kind::text_box},
    {"manual_firing_command_fire_button", kind::button},
    {"manual_firing_command_on_button", kind::button},
    {"manual_firing_command_off_button", kind::button},
    {"fire_on_enter_checkbox", kind::check_box},
    {"firing_pulse_textbox", kind::text_box},
    {"igniter_used_ematch_radio_button", kind::radio_button},
    {"igniter_used_talon_radio_button", kind::radio_button},
    {"material_safety_groups_list_view", kind::grid_view},
    {"position_safety_groups_list_view", kind::grid_view},
    {"pin_board_arm_toggle", kind::toggle_switch},
    {"pin_board_enable_good_continuity_checkbox", kind::check_box},
    {"pin_board_group_mode_button", kind::toggle_button},
    {"pin_board_group_fire_button", kind::button},
    {"pin_board_action_fire_button", kind::button},
    {"pin_board_action_on_button", kind::button},
    {"pin_board_action_off_button", kind::button},
    {"pin_board_enable_all_radio_button", kind::radio_button},
    {"pin_board_enable_unscripted_radio_button", kind::radio_button},
    {"active_firing_list_view", kind::list_view},
    {"pin_board_firing_list_view", kind::list_view},
    {"firing_units_test_view", kind::list_view},
    {"time_line_view", kind::list_view},
    {"script_pause_points_data_grid", kind::data_grid},
    {"state_panel", kind::panel},
    {"timing_info_panel", kind::panel},
    {"loading_indicator_panel", kind::panel},
    {"firing_file_load_progress", kind::progress},
    {"script_pause_resume_indicator", kind::text},
    {"script_arm_disarm_indicator", kind::text},
    {"script_title_text_block", kind::text},
    {"location_text_block", kind::text},
    {"client_text_block", kind::text},
    {"date_time_block", kind::text},
    {"ff_id_block", kind::text},
    {"script_clock_textbox", kind::text},
    {"script_clock_starts_at_textbox", kind::text},
    {"starts_at_text_box", kind::text},
    {"starts_in_text_box", kind::text},
    {"first_lift_in_textbox", kind::text},
    {"final_lift_in_textbox", kind::text},
    {"time_now_textbox", kind::text},
    {"smpte_timecode_clock_textbox", kind::text},
    {"fsk_timecode_clock_textbox", kind::text},
    {"manual_firing_start_clock_textbox", kind::text},
    {"manual_firing_last_clock_textbox", kind::text},
    {"overall_state_textblock", kind::text},
    {"arm_disarm_textblock", kind::text},
    {"script_arm_disarm_textblock", kind::text},
    {"manual_firing_command_fire_textblock", kind::text},
    {"manual_firing_command_on_textblock", kind::text},
    {"manual_firing_command_off_textblock", kind::text},
    {"pin_board_action_fire_textblock", kind::text},
    {"pin_board_action_on_textblock", kind::text},
    {"pin_board_action_off_textblock", kind::text},
    {"logging_override_textblock", kind::text},
    {"adaptive_override_textblock", kind::text},
    {"discreet_override_textblock", kind::text},
    {"firing_units_expected_text_block", kind::text},
    {"firing_units_missing_text_block", kind::text},
    {"firing_units_additional_text_block", kind::text},
    {"units_total_text_block", kind::text},
    {"units_signal_issues_text_block", kind::text},
    {"units_arm_unlocked_text_block", kind::text},
    {"units_disarmed_text_block", kind::text},
    {"units_logging_text_block", kind::text},
    {"units_discreet_text_block", kind::text},
    {"units_adaptive_text_block", kind::text},
    {"cues_passed_ff_text_block", kind::text},
    {"cues_failed_ff_text_block", kind::text},
    {"cues_passed_additional_text_block", kind::text},
    {"cues_failed_additional_text_block", kind::text},
    {"batteries_passed_text_block", kind::text},
    {"batteries_failed_text_block", kind::text},
    {"batteries_load_test_performed_text_block", kind::text},
};

TEST(firing_page_view, every_element_exists_under_its_name_and_kind)
{
    firing_page_view_bench bench;
    for (const auto& [name, expected] : elements) {
        auto* widget = bench.view->findChild<QWidget*>(QString::fromLatin1(name));
        // A missing widget ends the test, because the message of the next check dereferences the
        // pointer. A wrong kind is merely recorded and the loop goes on, so one run shows each
        // mismatch.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(has_kind(widget, expected)) << name << " is a " << widget->metaObject()->className();
    }
}

TEST(firing_page_view, both_import_buttons_ask_for_a_csv_file)
{
    for (const char* name : {"open_skorvan_csv_file", "open_finale_generic_csv_file"}) {
        // A new bench for each button keeps the pickers' record separate, so exactly one request
        // can be expected both times.
        testing::firing_page_view_bench bench;
        auto* button = bench.child<QPushButton>(name);
        // A disabled button would swallow the click, and the missing request below would then
        // point to the wrong cause.
        ASSERT_TRUE(button->isEnabled()) << name;
        testing::left_click(*button);
        bench.ui.run_until_idle();
        ASSERT_EQ(bench.pickers.open_requests().size(), 1U) << name;
        EXPECT_EQ(bench.pickers.open_requests().front().file_type_filter, std::vector<std::string>{".csv"}) << name;
        bench.pickers.answer_open(std::nullopt);  // cancelled: nothing is read
        bench.ui.run_until_idle();
    }
}

// In Qt, Enter can press a default or auto-default button of a dialog window. On a page whose
// buttons arm and fire, Enter in a text box must not reach a button that way, so both properties
// have to be off on each one.
TEST(firing_page_view, no_button_is_a_default_button)
{
    firing_page_view_bench bench;
    for (auto* button : bench.view->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
}

TEST(firing_page_view, the_disarmed_page_shows_its_state_and_the_enable_toggle_enables_arming)
{
    firing_page_view_bench bench;
    auto* state = bench.child<QLabel>("overall_state_textblock");
    EXPECT_EQ(state->text().toStdString(), "DISARMED");
    // The logic's colours are compared as 32-bit ARGB values, which is what rgba() returns. For a
    // label the text colour sits in the WindowText role of its palette.
    EXPECT_EQ(state->palette().color(QPalette::WindowText).rgba(), brushes::white);
    auto* arm = bench.child<QPushButton>("arm_disarm_button");
    auto* arm_text = bench.child<QLabel>("arm_disarm_textblock");
    EXPECT_FALSE(arm->isEnabled());
    EXPECT_EQ(arm_text->palette().color(QPalette::WindowText).rgba(), brushes::gray);
    EXPECT_FALSE(bench.child<QPushButton>("manual_firing_command_fire_button")->isEnabled());

    // Arming takes two steps: this toggle enables the arm button and turns its text from gray to
    // red, and nothing is armed until that button is clicked as well.
    testing::left_click(*bench.child<QPushButton>("arm_button_enable_toggle"));
    EXPECT_TRUE(arm->isEnabled());
    EXPECT_EQ(arm_text->palette().color(QPalette::WindowText).rgba(), brushes::red);
    EXPECT_EQ(arm->toolTip().toStdString(), "Arm the system");
}

TEST(firing_page_view, arming_by_clicks_enables_manual_firing_and_a_bad_command_is_selected_in_red)
{
    firing_page_view_bench bench;
    bench.arm();
    EXPECT_EQ(bench.child<QPushButton>("arm_disarm_button")->toolTip().toStdString(), "Disarm the system");
    // Once the system is armed the enable toggle has dropped back to off, and a show can't be
    // opened until it is disarmed.
    EXPECT_FALSE(bench.child<QPushButton>("arm_button_enable_toggle")->isChecked());
    EXPECT_FALSE(bench.child<QPushButton>("open_firing_file")->isEnabled());
    auto* box = bench.child<QLineEdit>("manual_firing_command_text_box");
    ASSERT_TRUE(box->isEnabled());

    box->setText(QStringLiteral("1.17"));  // a unit has 16 cues
    testing::left_click(*bench.child<QPushButton>("manual_firing_command_fire_button"));
    // focusWidget() of the view names the child that last took the focus within it, which holds
    // even when the offscreen window is not the active one.
    EXPECT_EQ(bench.view->focusWidget(), box);
    // In "1.17" the unit part is valid and the cue part is above 16, so just the two characters
    // after the dot are selected for the operator to overtype.
    EXPECT_EQ(box->selectedText().toStdString(), "17");
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Highlight).rgba(), brushes::red);

    box->setText(QStringLiteral("1.1"));
    // The count is taken after the rejected command, so the difference of three belongs to the
    // valid one alone. A rejected command that had been sent would not show up in this difference.
    const auto before = bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD);
    testing::left_click(*bench.child<QPushButton>("manual_firing_command_fire_button"));
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD), before + 3) << "one broadcast, sent three times";
    EXPECT_NE(box->palette().color(QPalette::Active, QPalette::Highlight).rgba(), brushes::red);
}

TEST(firing_page_view, enter_in_the_command_box_fires_only_when_fire_on_enter_is_checked)
{
    firing_page_view_bench bench;
    bench.arm();
    auto* box = bench.child<QLineEdit>("manual_firing_command_text_box");
    box->setText(QStringLiteral("1.1"));
    // Baseline for both halves of the test. While the box is unchecked, Enter in the command box
    // and Enter in the pulse box must both leave it unchanged.
    const auto none = bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD);
    testing::press_key(*box, Qt::Key_Return);
    testing::press_key(*bench.child<QLineEdit>("firing_pulse_textbox"), Qt::Key_Return);
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD), none);

    bench.child<QCheckBox>("fire_on_enter_checkbox")->setChecked(true);
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return. The first half
    // presses Return and this half Enter, so the handler has to know both.
    testing::press_key(*box, Qt::Key_Enter);
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD), none + 3) << "one broadcast, sent three times";
}

TEST(firing_page_view, the_pulse_box_and_the_igniter_buttons_follow_each_other)
{
    firing_page_view_bench bench;
    auto* pulse = bench.child<QLineEdit>("firing_pulse_textbox");
    auto* ematch = bench.child<QRadioButton>("igniter_used_ematch_radio_button");
    auto* talon = bench.child<QRadioButton>("igniter_used_talon_radio_button");
    EXPECT_TRUE(ematch->isChecked());

    // One direction: choosing an igniter writes its pulse into the box, here "2". The typing below
    // tests the other direction, where the number in the box chooses the igniter.
    testing::left_click(*talon);
    EXPECT_EQ(pulse->text().toStdString(), "2");
    EXPECT_TRUE(talon->isChecked());
    EXPECT_FALSE(ematch->isChecked());

    // Typed characters are added to what the box holds, so the "2" has to go first; otherwise the
    // box would not end up holding 0.050.
    pulse->clear();
    testing::type_text(*pulse, QStringLiteral("0.050"));
    EXPECT_TRUE(ematch->isChecked());
    EXPECT_FALSE(talon->isChecked());

    // A caret move alone reaches the handler too, which rewrites a box that holds no number.
    const QSignalBlocker quiet(pulse);
    // With signals blocked, the bad text gets in without the text handler seeing it. setText
    // leaves the caret at the end, position 3, so after signals are allowed again the move to
    // position 1 is a real change and emits the caret signal by itself.
    pulse->setText(QStringLiteral("abc"));
    pulse->blockSignals(false);
    pulse->setCursorPosition(1);
    // The box is rewritten as 0, which is the pulse of neither igniter, so both buttons end up
    // unchecked.
    EXPECT_EQ(pulse->text().toStdString(), "0");
    EXPECT_FALSE(ematch->isChecked());
    EXPECT_FALSE(talon->isChecked());
}

TEST(firing_page_view, override_buttons_reach_their_handlers)
{
    // Pairs a button with the page's getter for the mode it changes. The getter is a pointer to
    // member, so the loop can read the mode before and after the click through the same code for
    // all three.
    struct override_case {
        const char* button;
        std::uint8_t (FiringPage::*mode)() const;
    };
    for (const auto& [button, mode] : {override_case{"logging_override_button", &FiringPage::master_logging_mode},
                                       override_case{"adaptive_override_button", &FiringPage::master_adaptive_mode},
                                       override_case{"discreet_override_button", &FiringPage::master_discreet_mode}}) {
        firing_page_view_bench bench;
        const auto before = (bench.page().*mode)();
        testing::left_click(*bench.child<QPushButton>(button));
        EXPECT_NE((bench.page().*mode)(), before) << button;
        // Holds because each case has its own bench: the count starts at zero and one click must
        // send exactly one packet.
        EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_MASTER_OVERRIDES), 1U) << button;
    }
}

// Builds a show with one cue per given time, kept in the order given and not sorted. Cue numbers
// count up from 0 in that order, so {30, 10, 20} makes cue 0 at 30 s, cue 1 at 10 s and cue 2 at
// 20 s. The firing address stays at its default.
std::shared_ptr<DataModels::fire_file> show_with_cues_at(std::initializer_list<double> times)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    std::int32_t cue = 0;
    for (const double time : times) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->cue_time = time;
        content->material_lift_time = 2.0;
        content->material_duration = 3.0;
        content->set_cue(cue++);
        file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return file;
}

TEST(firing_page_view, the_active_list_shows_the_show_by_fire_time_and_paints_each_row_by_its_state)
{
    firing_page_view_bench bench;
    // The times are given out of order on purpose: rows listed in file order would read 30, 10, 20
    // and fail the comparison below.
    ASSERT_TRUE(bench.page().firing_file_install(show_with_cues_at({30.0, 10.0, 20.0})));
    auto* list = bench.child<QListView>("active_firing_list_view");
    auto* model = list->model();
    ASSERT_EQ(model->rowCount(), 3);
    std::vector<double> shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        shown.push_back(show_row_at(model->index(row, 0))->ffc->changes()->cue_time);
    }
    EXPECT_EQ(shown, (std::vector<double>{10.0, 20.0, 30.0}));

    // The script clock at 11 s: the first row fires, the others wait.
    for (const auto& row : bench.page().active_firing_view_data_list()) {
        // The rows are updated directly, so no script has to be armed or running. At 11 s the cue
        // at 10 s is one second past its time, while those at 20 s and 30 s are still ahead.
        row->active_firing_update(11.0, 0xFFFFFFFFU, 0xFFFFFFFFU);
    }
    auto* tabs = bench.child<QTabWidget>("firing_page_tabs");
    // A widget on a tab that isn't current is hidden and can't be checked as drawn. The tab is
    // found by asking which page contains the list, so the test doesn't depend on the order of the
    // tabs.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->widget(tab)->isAncestorOf(list)) {
            tabs->setCurrentIndex(tab);
        }
    }
    ASSERT_TRUE(list->isVisible());
    // Lets pending layout and model events run before the picture is taken, so that the row
    // rectangles read afterwards match what was drawn.
    testing::process_posted_events();
    const QImage image = list->viewport()->grab().toImage();
    const auto colour_at = [&](int row) {
        const QRect rect = list->visualRect(model->index(row, 0));
        // Samples near the right edge at half the row's height, to hit the background and not the
        // text. A row can be wider than the viewport, so the edge is limited to the picture: with
        // a right edge of 1200 and a picture 800 wide, the column is 799 - 2 = 797.
        return image.pixel(std::min(rect.right(), image.width() - 1) - 2, rect.center().y());
    };
    EXPECT_EQ(colour_at(0), active_firing_list_view_item::firing_background);
    EXPECT_NE(colour_at(1), active_firing_list_view_item::firing_background);
}

TEST(firing_page_view, opening_a_show_replaces_the_time_line_and_lists_its_safety_groups_by_number_then_name)
{
    firing_page_view_bench bench;
    auto first = show_with_cues_at({10.0, 20.0, 30.0});
    first->material_safety_groups = std::vector{DataModels::fire_file_safety_group_item("Shells", 2)};
    first->position_safety_groups = std::vector{DataModels::fire_file_safety_group_item("Pier A", 1)};
    ASSERT_TRUE(bench.page().firing_file_install(first));
    // The model is fetched once and used again after the second show is installed, so the view has
    // to refill this model and not replace it with another.
    auto* time_line = bench.child<QListView>("time_line_view")->model();
    EXPECT_EQ(time_line->rowCount(), 3);
    const auto group_row = [&](const char* list) {
        // data() without a role gives the display text of the first row. The item is built from
        // the name and then the number, and shown the other way round: ("Shells", 2) reads "2
        // Shells".
        return bench.child<QListView>(list)->model()->index(0, 0).data().toString().toStdString();
    };
    EXPECT_EQ(group_row("material_safety_groups_list_view"), "2 Shells");
    EXPECT_EQ(group_row("position_safety_groups_list_view"), "1 Pier A");

    // This show has no safety groups, so the group list must be emptied as well as the time line
    // replaced.
    ASSERT_TRUE(bench.page().firing_file_install(show_with_cues_at({5.0})));
    EXPECT_EQ(time_line->rowCount(), 1) << "the new show's rows, not added to the old ones";
    EXPECT_EQ(bench.child<QListView>("material_safety_groups_list_view")->model()->rowCount(), 0);
}

TEST(firing_page_view, the_pause_points_grid_follows_the_script_clock)
{
    firing_page_view_bench bench;
    auto show = show_with_cues_at({40.0});
    DataModels::fire_file_pause_point hold;
    hold.hint = "hold";
    hold.pause_point = 30.0;
    show->pause_points = std::vector{hold};
    ASSERT_TRUE(bench.page().firing_file_install(show));
    bench.arm();
    // The scripted prompt answers with this value when the script button asks for a setup, so it
    // has to be set before the click.
    bench.script_setup = script_arm_setup{};
    bench.child<QPushButton>("script_arm_disarm_enable_toggle")->click();
    testing::left_click(*bench.child<QPushButton>("script_arm_disarm_button"));
    bench.ui.run_until_idle();
    ASSERT_TRUE(bench.page().script_armed());
    // The clocks are manual, so the test calls the tick handler itself; the queued display work
    // then runs before the grid is read.
    bench.page().tx_timer_handler();
    bench.ui.run_until_idle();
    auto* grid = bench.child<QTableView>("script_pause_points_data_grid");
    // The grid is compared with the page's own list of pause points, not with the show. Column 1
    // holds the time text, which must be the string the page keeps for that point.
    ASSERT_EQ(grid->model()->rowCount(), static_cast<int>(bench.page().script_pause_points().size()));
    ASSERT_GE(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString().toStdString(),
              bench.page().script_pause_points().front()->pause_time_str);
    EXPECT_EQ(bench.child<QLabel>("script_arm_disarm_textblock")->palette().color(QPalette::WindowText).rgba(),
              brushes::black);
}

// Three DISARM after `before` frames and no ARM after the first of them.
void expect_three_disarms_and_no_arm_after(const std::vector<recorded_tx>& all, std::size_t disarms_before)
{
    // disarms_before is the number of DISARMs in the record before the click, not a position in
    // it, because the whole record is walked from its start. With 0 before and the frames ARM,
    // ARM, ARM, DISARM, DISARM, DISARM, the difference is 3 and no ARM is late; an ARM after the
    // first of those DISARMs sets arm_after.
    std::size_t disarms = 0;
    bool arm_after = false;
    for (const auto& frame : all) {
        if (frame.packet_type == COMMS_PACKET_TYPE_DISARM) {
            ++disarms;
        } else if (frame.packet_type == COMMS_PACKET_TYPE_ARM && disarms > disarms_before) {
            arm_after = true;
        }
    }
    EXPECT_EQ(disarms - disarms_before, 3U);
    EXPECT_FALSE(arm_after);
}

TEST(firing_page_view, disarm_closes_the_script_setup_dialog_as_cancelled)
{
    // With true, the bench leaves the setup question to the view's own dialog. The scripted answer
    // would complete at once and leave no dialog for DISARM to close.
    firing_page_view_bench bench(true);
    ASSERT_TRUE(bench.page().firing_file_install(show_with_cues_at({40.0})));
    bench.arm();
    bench.child<QPushButton>("script_arm_disarm_enable_toggle")->click();
    testing::left_click(*bench.child<QPushButton>("script_arm_disarm_button"));
    bench.ui.run_until_idle();
    auto* setup = bench.view->findChild<QDialog*>(QStringLiteral("script_arm_setup_dialog"));
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal dialog keeps DISARM out of reach";
    // A QPointer turns null when its object is deleted, so the check after DISARM works whether
    // the dialog was hidden or destroyed; a plain pointer could dangle by then.
    const QPointer<QDialog> watched(setup);

    // Read just before the click, so DISARMs sent while the bench was being set up don't count
    // towards the three.
    const auto disarms_before = bench.count(COMMS_PACKET_TYPE_DISARM);
    testing::left_click(*bench.child<QPushButton>("arm_disarm_button"));
    bench.ui.run_until_idle();
    testing::process_posted_events();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_FALSE(bench.page().system_armed());
    EXPECT_FALSE(bench.page().script_armed());
    expect_three_disarms_and_no_arm_after(bench.frames(), disarms_before);
}

TEST(firing_page_view, disarm_stays_in_reach_while_a_page_dialog_is_open_and_closes_it)
{
    firing_page_view_bench bench;
    bench.add_unit(0, 0);  // no control unit: arming asks whether to go on
    testing::left_click(*bench.child<QPushButton>("arm_button_enable_toggle"));
    // The bench's arm() is not used here because it would answer the question and finish arming;
    // this test needs the page held halfway, with arming() true and the system not yet armed.
    testing::left_click(*bench.child<QPushButton>("arm_disarm_button"));
    bench.ui.run_until_idle();
    QDialog* dialog = bench.view->page_dialogs().open_dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(bench.page().arming());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal dialog keeps DISARM out of reach";

    // The rest of the page takes no input under the dialog.
    const auto logging = bench.page().master_logging_mode();
    testing::left_click(*bench.child<QPushButton>("logging_override_button"));
    EXPECT_EQ(bench.page().master_logging_mode(), logging);

    const auto disarms_before = bench.count(COMMS_PACKET_TYPE_DISARM);
    // While arming is still under way the same button already disarms. The click must close the
    // question, end the arming and send the three DISARMs, although the system was never fully
    // armed.
    testing::left_click(*bench.child<QPushButton>("arm_disarm_button"));
    bench.ui.run_until_idle();
    testing::process_posted_events();
    EXPECT_EQ(bench.view->page_dialogs().open_dialog(), nullptr);
    EXPECT_FALSE(bench.page().arming());
    EXPECT_FALSE(bench.page().system_armed());
    expect_three_disarms_and_no_arm_after(bench.frames(), disarms_before);
}

TEST(firing_page_view, disarm_closes_the_import_options_that_opened_while_armed)
{
    testing::temporary_folder folder;
    const auto csv = folder / "show.csv";
    // The stream is a temporary that is closed at the end of this statement, so the header line is
    // on disk before the page reads the file. There are no data rows.
    std::ofstream(csv) << "Event Time,Position,Effect\n";
    firing_page_view_bench bench(true);
    bench.pickers.script_open(csv);
    testing::left_click(*bench.child<QPushButton>("open_finale_generic_csv_file"));
    bench.ui.run_until_idle();
    // The operator arms while the file is still being read; its options come up armed.
    bench.arm();
    // The read queued by the import click runs only now, after arming. Had it run earlier, arm()
    // would have met the options dialog in its loop that dismisses open dialogs.
    bench.background.run_all();
    bench.ui.run_until_idle();
    auto* options = bench.view->findChild<QDialog*>(QStringLiteral("finale3dcsv_dialog"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal dialog keeps DISARM out of reach";
    const QPointer<QDialog> watched(options);

    const auto disarms_before = bench.count(COMMS_PACKET_TYPE_DISARM);
    testing::left_click(*bench.child<QPushButton>("arm_disarm_button"));
    bench.ui.run_until_idle();
    // Runs background work that closing the dialog may have queued, so a load that went on
    // regardless would show up in the checks below.
    bench.background.run_all();
    bench.ui.run_until_idle();
    testing::process_posted_events();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_FALSE(bench.page().system_armed());
    expect_three_disarms_and_no_arm_after(bench.frames(), disarms_before);
    EXPECT_EQ(bench.page().firing_file(), nullptr) << "a dismissed import loads nothing";
    // The dismissed import must also take down the loading indicator, or the page would look busy
    // with nothing left to finish.
    EXPECT_FALSE(bench.child<QWidget>("loading_indicator_panel")->isVisible());
}

}  // namespace
}  // namespace Skorvan
