// The script page's widgets offscreen on the page's fakes: every element of the page under its
// name as the widget of its control's kind, every hooked event reaching exactly its controller
// operation with its argument, and every other control reaching nothing.
#include "design/qt/script_page_view.h"

#include "design/qt/script_grid_roles.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/recording_script_page_controller.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using PlacementSurface::placement_surface_widget;
using testing::controller_call;
using calls = std::vector<controller_call>;

// The kind of control behind each name decides two things: which widget class and settings the
// first test expects, and which user action the test of the remaining controls tries. Both
// switches list the kinds without a default, so a new kind needs a case in each.
enum class kind {
    // A container, recognised only by having a layout, since its widget class is left open.
    panel,
    canvas,
    // The canvas for printing, kept apart from the other canvases because it must stay off the
    // screen.
    printing_canvas,
    pivot,
    data_grid,
    grid_view,
    button,
    // A tool button that keeps firing while held down, unlike a plain button.
    repeat_button,
    toggle,
    // A tool button whose menu holds further controls, which are listed as elements in their own
    // right.
    flyout_button,
    check_box,
    radio,
    text_box,
    // Text the user only reads, a label; a text box is a line edit.
    text_block,
    // An error mark next to a field, expected to be hidden until there is an error to show.
    image,
    progress_ring,
    // A line edit with a completer. By class alone it would pass as a text box, so the completer
    // is checked as well.
    suggestion_box,
    date_picker,
    time_picker,
};

// One expected element. Its name serves as the key for finding the widget and for looking the
// element up in the hook table and the header fields.
struct element_row {
    const char* name;
    kind control;
};

// The page's elements in the page's order; the timeline's unnamed buttons and the cue count
// under the names the view gives them.
const std::vector<element_row> page_elements{
    {"printing_canvas", kind::printing_canvas},
    {"script_pivot", kind::pivot},
    {"wiring_and_reports_pivot", kind::pivot},
    {"firing_units_data_grid", kind::data_grid},
    {"firing_units_report_button", kind::button},
    {"firing_unit_labels_button", kind::button},
    {"positions_print_data_grid", kind::data_grid},
    {"position_labels_button", kind::button},
    {"position_labels_quantity_per_text_block", kind::text_box},
    {"position_labels_quantity_per_err_image", kind::image},
    {"material_position_data_grid", kind::data_grid},
    {"material_position_report_button", kind::button},
    {"material_position_labels_button", kind::button},
    {"mortar_pick_list_data_grid", kind::data_grid},
    {"mortar_pick_list_report_button", kind::button},
    {"mortar_descriptive_angles_checkbox", kind::check_box},
    {"classification_weights_report_button", kind::button},
    {"classification_weights_data_grid", kind::data_grid},
    {"pick_list_data_grid", kind::data_grid},
    {"pick_list_report_button", kind::button},
    {"pick_list_total_material_price_text_block", kind::text_block},
    {"obsolete_wiring_connections_data_grid", kind::data_grid},
    {"obsolete_wiring_report_button", kind::button},
    {"wiring_connections_data_grid", kind::data_grid},
    {"wiring_report_button", kind::button},
    {"wiring_labels_button", kind::button},
    {"wiring_descriptive_angles_checkbox", kind::check_box},
    {"wire_up_cues_button", kind::button},
    {"reset_wiring_button", kind::button},
    {"save_firing_file_button", kind::button},
    {"print_cues_list_button", kind::button},
    {"firing_file_save_progress", kind::progress_ring},
    {"timecode_file_save_progress", kind::progress_ring},
    {"save_timecode_file_button", kind::button},
    {"site_plan_grid", kind::panel},
    {"site_plan_canvas", kind::canvas},
    {"site_plan_properties_button", kind::button},
    {"site_plan_edit_item", kind::button},
    {"site_plan_print_button", kind::button},
    {"site_plan_trajectory_show", kind::button},
    {"trajectory_progress", kind::text_block},
    {"site_plan_trajectory_remove", kind::button},
    {"site_plan_add_text_button", kind::button},
    {"site_plan_add_rectangle_button", kind::button},
    {"site_plan_add_ellipse_button", kind::button},
    {"site_plan_add_line_button", kind::button},
    {"site_plan_add_image_button", kind::button},
    {"site_plan_delete_item", kind::button},
    {"site_plan_copy_item", kind::button},
    {"site_plan_paste_item", kind::button},
    {"site_plan_z_bottom", kind::button},
    {"site_plan_z_top", kind::button},
    {"site_plan_z_down", kind::button},
    {"site_plan_z_up", kind::button},
    {"timeline_grid", kind::panel},
    {"coverage_grid", kind::panel},
    {"timeline_placement_grid", kind::panel},
    {"timeline_placement_canvas", kind::canvas},
    {"timeline_view_all_button", kind::button},
    {"timeline_zoom_marker_button", kind::button},
    {"timeline_zoom_cursor_button", kind::button},
    {"timeline_scroll_left_button", kind::repeat_button},
    {"timeline_scroll_right_button", kind::repeat_button},
    {"timeline_visible_from_textbox", kind::text_box},
    {"timeline_visible_to_textbox", kind::text_box},
    {"timeline_range_err_image", kind::image},
    {"timeline_visible_range_apply_button", kind::button},
    {"timeline_length", kind::text_block},
    {"timeline_marker_time", kind::text_block},
    {"timeline_cursor", kind::text_block},
    {"audio_cue_in_text", kind::text_block},
    {"timeline_view_as_toggle_button", kind::toggle},
    {"timeline_audio_interaction_allowed_toggle_button", kind::toggle},
    {"script_configure_button", kind::flyout_button},
    {"timeline_play_button", kind::button},
    {"timeline_pause_button", kind::button},
    {"timeline_stop_button", kind::button},
    {"adaptive_firing_checkbox", kind::check_box},
    {"igniter_used_ematch_radio_button", kind::radio},
    {"igniter_used_talon_radio_button", kind::radio},
    {"firing_pulse_textbox", kind::text_box},
    {"firing_pulse_err_image", kind::image},
    {"audio_file_choose", kind::button},
    {"audio_file_remove", kind::button},
    {"audio_duration_text", kind::text_block},
    {"audio_load_progress", kind::progress_ring},
    {"ff_id_text_block", kind::text_block},
    {"sequence_positions_function_stack", kind::panel},
    {"sequence_pause_point_program_function_stack", kind::panel},
    {"sequence_cue_program_function_stack", kind::panel},
    {"sequence_full_program_function_stack", kind::panel},
    {"sequence_position_material_duplicate_textbox", kind::text_box},
    {"sequence_position_material_duplicate_err_image", kind::image},
    {"sequence_position_angle_step_textbox", kind::text_box},
    {"sequence_position_angle_step_err_image", kind::image},
    {"sequence_position_angle_step_accel_textbox", kind::text_box},
    {"sequence_position_angle_step_accel_err_image", kind::image},
    {"sequence_position_angle_cycle_reset_checkbox", kind::check_box},
    {"sequence_position_time_step_textbox", kind::text_box},
    {"sequence_position_time_step_err_image", kind::image},
    {"sequence_position_time_step_accel_textbox", kind::text_box},
    {"sequence_position_time_step_accel_err_image", kind::image},
    {"sequence_position_time_cycle_reset_checkbox", kind::check_box},
    {"sequence_position_steps_textbox", kind::text_box},
    {"sequence_position_steps_err_image", kind::image},
    {"sequence_position_function_loop", kind::radio},
    {"sequence_position_function_z", kind::radio},
    {"sequence_position_function_win", kind::radio},
    {"sequence_position_function_wout", kind::radio},
    {"sequence_positions_material_count_textbox", kind::text_box},
    {"sequence_positions_material_count_err_image", kind::image},
    {"sequence_positions_material_offset_textbox", kind::text_box},
    {"sequence_positions_material_offset_err_image", kind::image},
    {"sequence_positions_material_step_textbox", kind::text_box},
    {"sequence_positions_material_step_err_image", kind::image},
    {"sequence_positions_initial_angle_textbox", kind::text_box},
    {"sequence_positions_initial_angle_err_image", kind::image},
    {"sequence_positions_angle_step_textbox", kind::text_box},
    {"sequence_positions_angle_step_err_image", kind::image},
    {"sequence_positions_angle_step_accel_textbox", kind::text_box},
    {"sequence_positions_angle_step_accel_err_image", kind::image},
    {"sequence_positions_angle_cycle_reset_checkbox", kind::check_box},
    {"sequence_positions_initial_time_textbox", kind::text_box},
    {"sequence_positions_initial_time_err_image", kind::image},
    {"sequence_positions_time_step_textbox", kind::text_box},
    {"sequence_positions_time_step_err_image", kind::image},
    {"sequence_positions_time_step_accel_textbox", kind::text_box},
    {"sequence_positions_time_step_accel_err_image", kind::image},
    {"sequence_positions_time_cycle_reset_checkbox", kind::check_box},
    {"sequence_positions_steps_textbox", kind::text_box},
    {"sequence_positions_steps_err_image", kind::image},
    {"sequence_positions_err_image", kind::image},
    {"sequence_position_selection_grid_view", kind::grid_view},
    {"sequence_position_remove_button", kind::button},
    {"sequence_position_add_button", kind::button},
    {"positions_data_grid", kind::data_grid},
    {"sequence_material_err_image", kind::image},
    {"material_selection_grid_view", kind::grid_view},
    {"material_remove_button", kind::button},
    {"materials_data_grid", kind::data_grid},
    {"material_filter_text_block", kind::text_box},
    {"material_add_button", kind::button},
    {"sequence_positions_cue_material_item_fields_stack", kind::panel},
    {"sequence_positions_cue_safety_group_grid_view", kind::grid_view},
    {"sequence_positions_cue_classification_suggest_box", kind::suggestion_box},
    {"sequence_positions_cue_classification_err_image", kind::image},
    {"sequence_positions_cue_type_suggest_box", kind::suggestion_box},
    {"sequence_positions_cue_type_err_image", kind::image},
    {"sequence_positions_cue_calibre_textbox", kind::text_box},
    {"sequence_positions_cue_calibre_err_image", kind::image},
    {"sequence_positions_cue_mortar_count_textbox", kind::text_box},
    {"sequence_positions_cue_mortar_count_err_image", kind::image},
    {"sequence_positions_cue_lift_time_textbox", kind::text_box},
    {"sequence_positions_cue_lift_time_err_image", kind::image},
    {"sequence_positions_cue_duration_textbox", kind::text_box},
    {"sequence_positions_cue_duration_err_image", kind::image},
    {"sequence_positions_cue_description_textbox", kind::text_box},
    {"sequence_positions_cue_description_err_image", kind::image},
    {"sequence_positions_cue_angle_textbox", kind::text_box},
    {"sequence_positions_cue_angle_err_image", kind::image},
    {"sequence_positions_cue_time_textbox", kind::text_box},
    {"sequence_positions_cue_time_err_image", kind::image},
    {"sequence_positions_cue_part_number_suggest_box", kind::suggestion_box},
    {"sequence_positions_cue_part_number_err_image", kind::image},
    {"sequence_positions_cue_guid_text_block", kind::text_box},
    {"sequence_positions_cue_materials_data_grid", kind::data_grid},
    {"sequence_positions_cue_part_number_material_select_button", kind::button},
    {"sequence_positions_cue_position_suggest_box", kind::suggestion_box},
    {"sequence_positions_cue_position_err_image", kind::image},
    {"sequence_positions_pause_point_time_textbox", kind::text_box},
    {"sequence_positions_pause_point_time_err_image", kind::image},
    {"sequence_positions_function_loop", kind::radio},
    {"sequence_positions_function_z", kind::radio},
    {"sequence_positions_function_win", kind::radio},
    {"sequence_positions_function_wout", kind::radio},
    {"sequence_positions_function_pause_point", kind::radio},
    {"sequence_positions_function_cue", kind::radio},
    {"sequence_hint_textbox", kind::text_box},
    {"sequence_new_number_button", kind::button},
    {"sequence_apply_button", kind::button},
    {"sequence_number_textbox", kind::text_box},
    {"sequence_number_err_image", kind::image},
    {"sequence_remove_number_button", kind::button},
    {"sequence_visualise_button", kind::button},
    {"cues_data_grid", kind::data_grid},
    {"cue_count_text_block", kind::text_block},
    {"position_safety_group_grid_view", kind::grid_view},
    {"script_positions_group_grid_view", kind::grid_view},
    {"script_position_add_change_button", kind::button},
    {"script_position_remove_button", kind::button},
    {"script_position_height_text_block", kind::text_box},
    {"script_position_height_err_image", kind::image},
    {"script_position_wiring_group_suggest_box", kind::suggestion_box},
    {"script_position_wiring_group_err_image", kind::image},
    {"script_position_name_text_block", kind::text_box},
    {"script_position_name_err_image", kind::image},
    {"safety_group_grid_view", kind::grid_view},
    {"save_safety_group", kind::button},
    {"safety_group_name_text_block", kind::text_box},
    {"safety_group_name_err_image", kind::image},
    {"safety_group_number_text_block", kind::text_box},
    {"safety_group_number_err_image", kind::image},
    {"show_date_picker", kind::date_picker},
    {"show_time_picker", kind::time_picker},
    {"client_text_block", kind::text_box},
    {"client_err_image", kind::image},
    {"location_text_block", kind::text_box},
    {"location_err_image", kind::image},
    {"script_title_text_block", kind::text_box},
    {"script_title_err_image", kind::image},
    {"save_script", kind::button},
    {"close_script", kind::button},
};

// The header's own fields tell the controller the script changed, whatever else they do.
const std::set<std::string> header_fields{"client_text_block", "location_text_block", "show_date_picker",
                                          "show_time_picker", "adaptive_firing_checkbox"};

// Satisfies the page's constructor and ignores both calls. The tests watch the recording
// controller instead.
class no_script_events final : public script_events {
public:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// Builds the real view on a real page but gives it a recording controller, so a widget's event
// ends as an entry in a list instead of running the page's operation. A test acts on a widget and
// compares that list with what it expects. The view is shown from the start.
class script_page_view_test : public ::testing::Test, protected testing::script_page_fakes {
protected:
    script_page_view_test()
    {
        // The page supplies the lists and state, while the recorder takes the page's place as
        // receiver of the view's events.
        view = std::make_unique<script_page_view>(page, recorder, log);
        view->resize(1280, 800);
        // Showing the view reports a page load by itself, which is why the recorder is emptied
        // further down.
        view->show();
        // Waiting events must run before the recorder is emptied, or their reports would turn up
        // in the first test step.
        testing::process_posted_events();
        recorder.calls.clear();
    }

    // Takes the view down first, while the page, the recorder and the fakes it was built on still
    // exist. Background jobs run before the interface queue, so work they hand over to that queue
    // is run as well.
    ~script_page_view_test() override
    {
        view.reset();
        // Runs deletions and other events the view left in the queue.
        testing::process_posted_events();
        background.run_all();
        ui.run_until_idle();
    }

    // Searches the widget tree below the view by object name instead of asking the view. The first
    // test compares this result with the view's own lookup. Tests that check the class themselves
    // ask for a plain QWidget.
    template <class Widget>
    Widget& control(std::string_view name) const
    {
        return testing::named_child<Widget>(*view, name);
    }

    // What the controller saw while `act` ran.
    calls reached(const std::function<void()>& act)
    {
        // Forgets the reports of earlier steps, so the result holds only what this action caused.
        recorder.calls.clear();
        act();
        // Returns a copy, so a later call that empties the recorder leaves it intact. The copy is
        // taken as soon as the action returns; a report made later from a posted event is not in
        // it.
        return recorder.calls;
    }

    // First of the members, so the application exists before the page and the widgets are made.
    QApplication& qt = testing::qt_test_application();
    no_script_events events;
    // Built from the fakes in the base class, which are complete by then, and from the events
    // member, which has to stay declared above it.
    std::shared_ptr<script_page> page = std::make_shared<script_page>(
        log, events, material_groups, position_groups, material, app_settings, std::nullopt, clipboard, services);
    // Declared before the view, so it outlives it and can still take a report while the view is
    // being taken down.
    testing::recording_script_page_controller recorder;
    // Last of the members and filled in the constructor body, after everything it depends on.
    std::unique_ptr<script_page_view> view;
};

// Three rows of two columns whose headers carry the tags "part_number" and "description".
QStandardItemModel& give_rows(QAbstractItemView& view)
{
    // A view that already has the test rows keeps them, so successive steps on one grid work on
    // the same model and selection. Otherwise the page's own model is replaced.
    if (auto* given = qobject_cast<QStandardItemModel*>(view.model())) {
        return *given;
    }
    // The view becomes the model's parent and deletes it.
    auto* model = new QStandardItemModel(3, 2, &view);
    model->setHeaderData(0, Qt::Horizontal, QStringLiteral("part_number"), script_grid_column_tag_role);
    model->setHeaderData(1, Qt::Horizontal, QStringLiteral("description"), script_grid_column_tag_role);
    // A new model brings a new selection model with it, so callers must fetch the selection model
    // after this function and not before.
    view.setModel(model);
    return *model;
}

// Replaces the selection with the given rows, each across all its columns, as a grid that selects
// whole rows would.
void select_rows(QWidget& widget, std::initializer_list<int> rows)
{
    // A reference cast throws if the widget is not an item view, so a wrong row in a table fails
    // loudly instead of doing nothing.
    auto& view = dynamic_cast<QAbstractItemView&>(widget);
    QStandardItemModel& model = give_rows(view);
    // The rows are gathered first and applied in one go. Selecting them one at a time would report
    // 0 and then 0,2, where the tables expect the single report 0,2.
    QItemSelection selection;
    for (const int row : rows) {
        selection.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
    }
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Goes through the button's own click, which needs no mouse position and works on tabs that are
// not in front. A disabled button ignores it.
void click(QWidget& widget)
{
    dynamic_cast<QAbstractButton&>(widget).click();
}
// A single digit is valid both as text and as a number, so the same action suits names, filters
// and numeric boxes.
void type_seven(QWidget& widget)
{
    testing::type_text(widget, QStringLiteral("7"));
}
// Sends the main Enter key. For a suggestion box this submits the text it already holds, so the
// table types the 7 in the row before.
void press_enter(QWidget& widget)
{
    testing::press_key(widget, Qt::Key_Return);
}
// Emits the completer's signal as if an entry had been picked, without opening the drop-down. The
// text need not be among the suggestions, and the box must have a completer.
void choose_shell(QWidget& widget)
{
    Q_EMIT dynamic_cast<QLineEdit&>(widget).completer()->activated(QStringLiteral("Shell"));
}
// Puts in the tagged rows first and then signals section 1, so the tag expected in the report is
// "description" for every grid.
void click_second_column(QWidget& widget)
{
    auto& grid = dynamic_cast<QTableView&>(widget);
    give_rows(grid);
    Q_EMIT grid.horizontalHeader()->sectionClicked(1);
}
// Picks two rows with a gap between them, which shows that the report lists the rows themselves
// and not a range.
void select_first_and_third(QWidget& widget)
{
    select_rows(widget, {0, 2});
}
void select_second(QWidget& widget)
{
    select_rows(widget, {1});
}
// Sends the event directly, because the reason matters: leaving by Tab must be told apart from
// losing the focus to a popup, and the box need not hold the focus first.
void lose_focus(QWidget& widget, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&widget, &out);
}

TEST_F(script_page_view_test, every_element_of_the_page_is_there_under_its_name_as_its_kind_of_widget)
{
    // This test attaches the page to the view, so the elements are checked as a page in use leaves
    // them.
    page->attach_view(view.get());
    for (const auto& row : page_elements) {
        SCOPED_TRACE(row.name);
        QWidget* found = nullptr;
        // A missing name throws. Catching it here stops the test with the element's name from the
        // trace.
        ASSERT_NO_THROW(found = &control<QWidget>(row.name));
        // Compares addresses, so a second widget with the same name would not pass.
        EXPECT_EQ(&view->named(row.name), found) << "kept under its name";
        switch (row.control) {
        case kind::panel:
            EXPECT_NE(found->layout(), nullptr);
            break;
        case kind::canvas:
            EXPECT_NE(dynamic_cast<placement_surface_widget*>(found), nullptr);
            break;
        case kind::printing_canvas:
            ASSERT_NE(dynamic_cast<qt_print_canvas*>(found), nullptr);
            // The canvas can be laid out and rendered as if visible, but no window for it may
            // appear.
            EXPECT_TRUE(found->testAttribute(Qt::WA_DontShowOnScreen));
            break;
        case kind::pivot:
            EXPECT_NE(qobject_cast<QTabWidget*>(found), nullptr);
            break;
        case kind::data_grid: {
            auto* grid = qobject_cast<QTableView*>(found);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
            // Without clickable sections the header would emit no click signal, and sorting could
            // not be started.
            EXPECT_TRUE(grid->horizontalHeader()->sectionsClickable());
            break;
        }
        case kind::grid_view: {
            auto* tiles = qobject_cast<QListView*>(found);
            ASSERT_NE(tiles, nullptr);
            // Icon mode is what lays the items out as tiles instead of lines.
            EXPECT_EQ(tiles->viewMode(), QListView::IconMode);
            break;
        }
        case kind::button:
            EXPECT_NE(qobject_cast<QPushButton*>(found), nullptr);
            break;
        case kind::repeat_button: {
            auto* repeat = qobject_cast<QToolButton*>(found);
            ASSERT_NE(repeat, nullptr);
            EXPECT_TRUE(repeat->autoRepeat());
            break;
        }
        case kind::toggle: {
            auto* toggle = qobject_cast<QToolButton*>(found);
            ASSERT_NE(toggle, nullptr);
            EXPECT_TRUE(toggle->isCheckable());
            break;
        }
        case kind::flyout_button: {
            auto* button = qobject_cast<QToolButton*>(found);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->menu(), nullptr);
            // The search starts at the menu, so the audio button must really be inside it and not
            // just somewhere in the view.
            EXPECT_NE(button->menu()->findChild<QPushButton*>(QStringLiteral("audio_file_choose")), nullptr)
                << "the flyout holds the audio controls";
            break;
        }
        case kind::check_box:
            EXPECT_NE(qobject_cast<QCheckBox*>(found), nullptr);
            break;
        case kind::radio:
            EXPECT_NE(qobject_cast<QRadioButton*>(found), nullptr);
            break;
        case kind::text_box:
            EXPECT_NE(qobject_cast<QLineEdit*>(found), nullptr);
            break;
        case kind::suggestion_box: {
            auto* box = qobject_cast<QLineEdit*>(found);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->completer(), nullptr);
            // The suggestions have to be a plain list of strings.
            EXPECT_NE(qobject_cast<QStringListModel*>(box->completer()->model()), nullptr);
            break;
        }
        case kind::text_block:
            EXPECT_NE(qobject_cast<QLabel*>(found), nullptr);
            break;
        case kind::image:
            ASSERT_NE(qobject_cast<QLabel*>(found), nullptr);
            EXPECT_TRUE(found->isHidden());
            break;
        case kind::progress_ring: {
            auto* ring = qobject_cast<QProgressBar*>(found);
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(ring->isHidden());
            // With the minimum at 0 as well, a progress bar has no range and shows endless
            // movement instead of a percentage.
            EXPECT_EQ(ring->maximum(), 0) << "busy, with no end";
            break;
        }
        case kind::date_picker:
            EXPECT_NE(qobject_cast<QDateEdit*>(found), nullptr);
            break;
        case kind::time_picker: {
            auto* picker = qobject_cast<QTimeEdit*>(found);
            ASSERT_NE(picker, nullptr);
            // Seconds and the 24-hour clock matter, since the page writes and reads times such as
            // 21:30:45 as text.
            EXPECT_EQ(picker->displayFormat(), QStringLiteral("HH:mm:ss"));
            break;
        }
        }
    }
    EXPECT_FALSE(control<QPushButton>("save_script").icon().isNull());
    EXPECT_FALSE(control<QPushButton>("close_script").icon().isNull());
}

// Tabs are looked up by title, so another tab or a new order does not break the test. The report
// tabs sit inside the main pivot, and each of the eight report grids must be somewhere below them.
TEST_F(script_page_view_test, the_pivots_hold_design_and_site_plan_and_a_tab_per_report)
{
    auto& pivot = control<QTabWidget>("script_pivot");
    QStringList headers;
    for (int tab = 0; tab < pivot.count(); ++tab) {
        headers.append(pivot.tabText(tab));
    }
    EXPECT_TRUE(headers.contains(QStringLiteral("Design")));
    EXPECT_TRUE(headers.contains(QStringLiteral("Site plan")));
    auto& reports = control<QTabWidget>("wiring_and_reports_pivot");
    EXPECT_TRUE(pivot.isAncestorOf(&reports));
    EXPECT_EQ(reports.count(), 8);
    for (const char* grid : {"firing_units_data_grid", "positions_print_data_grid", "material_position_data_grid",
                             "mortar_pick_list_data_grid", "classification_weights_data_grid", "pick_list_data_grid",
                             "obsolete_wiring_connections_data_grid", "wiring_connections_data_grid"}) {
        SCOPED_TRACE(grid);
        EXPECT_TRUE(reports.isAncestorOf(&control<QTableView>(grid)));
    }
    // Changes the tab on the widget and asks the view for the title, which shows that the view
    // reads the current tab.
    pivot.setCurrentIndex(static_cast<int>(headers.indexOf(QStringLiteral("Site plan"))));
    EXPECT_EQ(view->selected_header("script_pivot"), "Site plan");
}

// The two radios are not exclusive in Qt's sense, since an exclusive group would refuse to clear
// its last checked button. Without that group a second click would normally uncheck the radio, so
// the view itself has to keep it checked.
TEST_F(script_page_view_test, a_checked_igniter_clicked_again_stays_checked_and_the_page_may_clear_both)
{
    auto& ematch = control<QRadioButton>("igniter_used_ematch_radio_button");
    auto& talon = control<QRadioButton>("igniter_used_talon_radio_button");
    ematch.click();
    ematch.click();
    EXPECT_TRUE(ematch.isChecked());
    // The recorder stands in for the page, so nothing clears the first radio and both remain
    // checked.
    talon.click();
    EXPECT_TRUE(ematch.isChecked()) << "not exclusive: the page clears the other";
    // Clearing both is possible only because neither belongs to an exclusive group.
    view->set_checked("igniter_used_ematch_radio_button", false);
    view->set_checked("igniter_used_talon_radio_button", false);
    EXPECT_FALSE(ematch.isChecked());
    EXPECT_FALSE(talon.isChecked());
}

// A loaded script checks these boxes itself; only the user's clicks are edits.
TEST_F(script_page_view_test, the_page_checking_a_box_or_writing_the_header_reports_nothing)
{
    // Each of these writes changes a value, so a hook on a signal that fires for any change would
    // be caught here. Six writes, and the list of reports must stay empty.
    EXPECT_EQ(reached([&] {
                  view->set_checked("wiring_descriptive_angles_checkbox", true);
                  view->set_checked("mortar_descriptive_angles_checkbox", true);
                  view->set_checked("adaptive_firing_checkbox", true);
                  view->set_text("client_text_block", "Port authority");
                  view->set_text("show_date_picker", "2026-12-31");
                  view->set_text("show_time_picker", "21:30:45");
              }),
              calls{});
    // Shows that the silence came from real writes: the time did reach the picker, seconds
    // included.
    EXPECT_EQ(view->text("show_time_picker"), "21:30:45");
}

// The flyout is opened by the name of its box but hidden by a name of its own. The materials grid
// inside it must still be found from the view by name.
TEST_F(script_page_view_test, the_part_number_flyout_opens_under_its_box_and_the_page_can_hide_it)
{
    view->open_flyout("sequence_positions_cue_part_number_suggest_box");
    auto& flyout = control<QWidget>("sequence_positions_cue_part_number_flyout");
    EXPECT_TRUE(flyout.isVisible());
    EXPECT_TRUE(flyout.isAncestorOf(&control<QTableView>("sequence_positions_cue_materials_data_grid")));
    view->set_visible("sequence_positions_cue_part_number_flyout", false);
    EXPECT_FALSE(flyout.isVisible());
}

// Writing text, changing visibility and reading text all throw for an unknown name, so a misspelt
// name fails at the call instead of being ignored.
TEST_F(script_page_view_test, a_name_the_view_lacks_is_an_error)
{
    EXPECT_THROW(view->set_text("no_such_textbox", "1"), std::invalid_argument);
    EXPECT_THROW(view->set_visible("no_such_err_image", true), std::invalid_argument);
    EXPECT_THROW((void)view->text("no_such_textbox"), std::invalid_argument);
}

// One action and the complete list of reports it must cause, in order. An empty list says that the
// action must cause none.
struct hook_row {
    const char* element;
    // Gets the widget under its base class; each action casts it to what it needs.
    std::function<void(QWidget&)> act;
    calls expected;
};

// Each row fires its control's event; rows run in order on one page.
const std::vector<hook_row> hook_table{
    // Wiring and reports.
    {"firing_units_data_grid", click_second_column, {{"firing_units_grid_sorting", "description"}}},
    {"firing_units_report_button", click, {{"firing_units_report_button_pressed", ""}}},
    {"firing_unit_labels_button", click, {{"firing_unit_labels_button_pressed", ""}}},
    {"positions_print_data_grid", click_second_column, {{"positions_data_grid_sorting", "description"}}},
    {"position_labels_button", click, {{"position_labels_button_pressed", ""}}},
    {"material_position_data_grid", click_second_column, {{"material_position_grid_sorting", "description"}}},
    {"material_position_report_button", click, {{"material_position_report_button_pressed", ""}}},
    {"material_position_labels_button", click, {{"material_position_labels_button_pressed", ""}}},
    {"mortar_pick_list_data_grid", click_second_column, {{"mortar_pick_list_grid_sorting", "description"}}},
    {"mortar_pick_list_report_button", click, {{"mortar_pick_list_report_button_pressed", ""}}},
    {"mortar_descriptive_angles_checkbox", click, {{"mortar_descriptive_angles_check_change", "true"}}},
    {"mortar_descriptive_angles_checkbox", click, {{"mortar_descriptive_angles_check_change", "false"}}},
    {"classification_weights_report_button", click, {{"classification_weights_report_button_pressed", ""}}},
    {"classification_weights_data_grid", click_second_column, {{"classification_weights_grid_sorting", "description"}}},
    {"pick_list_data_grid", click_second_column, {{"pick_list_grid_sorting", "description"}}},
    {"pick_list_report_button", click, {{"pick_list_report_button_pressed", ""}}},
    {"obsolete_wiring_connections_data_grid",
     click_second_column,
     {{"obsolete_wiring_connections_grid_sorting", "description"}}},
    {"obsolete_wiring_report_button", click, {{"obsolete_wiring_report_button_pressed", ""}}},
    {"wiring_connections_data_grid", click_second_column, {{"wiring_connections_grid_sorting", "description"}}},
    {"wiring_report_button", click, {{"wiring_report_button_pressed", ""}}},
    {"wiring_labels_button", click, {{"wiring_labels_button_pressed", ""}}},
    {"wiring_descriptive_angles_checkbox", click, {{"descriptive_angles_check_change", "true"}}},
    {"wiring_descriptive_angles_checkbox", click, {{"descriptive_angles_check_change", "false"}}},
    {"wire_up_cues_button", click, {{"wire_up_cues_button_pressed", ""}}},
    {"reset_wiring_button", click, {{"reset_wiring_button_pressed", ""}}},
    {"save_firing_file_button", click, {{"save_firing_file_button_pressed", ""}}},
    {"print_cues_list_button", click, {{"print_cues_list_button_pressed", ""}}},
    {"save_timecode_file_button", click, {{"save_timecode_file_button_pressed", ""}}},
    // Site plan.
    {"site_plan_properties_button", click, {{"site_plan_properties_pressed", ""}}},
    {"site_plan_edit_item", click, {{"site_plan_edit_item_pressed", ""}}},
    {"site_plan_print_button", click, {{"site_plan_print_pressed", ""}}},
    {"site_plan_trajectory_show", click, {{"site_plan_trajectory_show_pressed", ""}}},
    {"site_plan_trajectory_remove", click, {{"site_plan_trajectory_remove_pressed", ""}}},
    {"site_plan_add_text_button", click, {{"site_plan_add_text_pressed", ""}}},
    {"site_plan_add_rectangle_button", click, {{"site_plan_add_rectangle_pressed", ""}}},
    {"site_plan_add_ellipse_button", click, {{"site_plan_add_ellipse_pressed", ""}}},
    {"site_plan_add_line_button", click, {{"site_plan_add_line_pressed", ""}}},
    {"site_plan_add_image_button", click, {{"site_plan_add_image_pressed", ""}}},
    {"site_plan_delete_item", click, {{"site_plan_delete_item_pressed", ""}}},
    {"site_plan_copy_item", click, {{"site_plan_copy_item_pressed", ""}}},
    {"site_plan_paste_item", click, {{"site_plan_paste_item_pressed", ""}}},
    {"site_plan_z_bottom", click, {{"site_plan_z_bottom_pressed", ""}}},
    {"site_plan_z_top", click, {{"site_plan_z_top_pressed", ""}}},
    {"site_plan_z_down", click, {{"site_plan_z_down_pressed", ""}}},
    {"site_plan_z_up", click, {{"site_plan_z_up_pressed", ""}}},
    // Timeline, audio and firing options.
    {"timeline_view_all_button", click, {{"timeline_view_all_pressed", ""}}},
    {"timeline_zoom_marker_button", click, {{"timeline_zoom_marker_pressed", ""}}},
    {"timeline_zoom_cursor_button", click, {{"timeline_zoom_cursor_pressed", ""}}},
    {"timeline_scroll_left_button", click, {{"timeline_scroll_left_button_pressed", ""}}},
    {"timeline_scroll_right_button", click, {{"timeline_scroll_right_button_pressed", ""}}},
    {"timeline_visible_range_apply_button", click, {{"timeline_visible_range_apply_pressed", ""}}},
    {"timeline_view_as_toggle_button", click, {{"timeline_view_as_toggle_button_pressed", ""}}},
    {"timeline_audio_interaction_allowed_toggle_button",
     click,
     {{"timeline_audio_interaction_allowed_toggle_button_pressed", ""}}},
    {"timeline_play_button", click, {{"timeline_play_button_pressed", ""}}},
    {"timeline_pause_button", click, {{"timeline_pause_button_pressed", ""}}},
    {"timeline_stop_button", click, {{"timeline_stop_button_pressed", ""}}},
    {"igniter_used_ematch_radio_button", click, {{"igniter_used_radio_checked", "ematch"}}},
    {"igniter_used_ematch_radio_button", click, {}},  // clicked again: stays checked, reports nothing
    {"igniter_used_talon_radio_button", click, {{"igniter_used_radio_checked", "talon"}}},
    {"firing_pulse_textbox", type_seven, {}},
    // A text box leaves Enter to the page.
    {"firing_pulse_textbox", press_enter, {{"firing_pulse_textbox_changed", ""}, {"page_key_down", "enter"}}},
    {"audio_file_choose", click, {{"audio_file_choose_pressed", ""}}},
    {"audio_file_remove", click, {{"audio_file_remove_pressed", ""}}},
    // Sequence positions and materials.
    {"sequence_position_remove_button", click, {{"sequence_position_remove_button_pressed", ""}}},
    {"sequence_position_add_button", click, {{"sequence_position_add_button_pressed", ""}}},
    {"positions_data_grid", click_second_column, {{"positions_data_grid_sorting", "description"}}},
    {"material_remove_button", click, {{"material_remove_button_pressed", ""}}},
    {"materials_data_grid", click_second_column, {{"materials_data_grid_sorting", "description"}}},
    {"material_filter_text_block", type_seven, {{"material_filter_text_block_changed", "7"}}},
    {"material_add_button", click, {{"material_add_button_pressed", ""}}},
    // Cue material fields.
    {"sequence_positions_cue_classification_suggest_box",
     type_seven,
     {{"sequence_positions_cue_classification_suggest_box_text_changed", "7"}}},
    {"sequence_positions_cue_classification_suggest_box",
     press_enter,
     {{"sequence_positions_cue_classification_suggest_box_query_submitted", "7"}}},
    {"sequence_positions_cue_classification_suggest_box",
     choose_shell,
     {{"sequence_positions_cue_classification_suggest_box_suggestion_chosen", "Shell"}}},
    {"sequence_positions_cue_type_suggest_box",
     type_seven,
     {{"sequence_positions_cue_type_suggest_box_text_changed", "7"}}},
    {"sequence_positions_cue_type_suggest_box",
     press_enter,
     {{"sequence_positions_cue_type_suggest_box_query_submitted", "7"}}},
    {"sequence_positions_cue_type_suggest_box",
     choose_shell,
     {{"sequence_positions_cue_type_suggest_box_suggestion_chosen", "Shell"}}},
    {"sequence_positions_cue_part_number_suggest_box",
     type_seven,
     {{"sequence_positions_cue_part_number_suggest_box_text_changed", "7"},
      {"sequence_positions_cue_part_number_suggest_box_key_up", "other"}}},
    {"sequence_positions_cue_part_number_suggest_box",
     press_enter,
     {{"sequence_positions_cue_part_number_suggest_box_query_submitted", "7"},
      {"sequence_positions_cue_part_number_suggest_box_key_up", "enter"}}},
    {"sequence_positions_cue_part_number_suggest_box",
     choose_shell,
     {{"sequence_positions_cue_part_number_suggest_box_suggestion_chosen", "Shell"}}},
    {"sequence_positions_cue_part_number_suggest_box",
     [](QWidget& box) { lose_focus(box, Qt::TabFocusReason); },
     {{"sequence_positions_cue_part_number_suggest_box_lost_focus", ""}}},
    {"sequence_positions_cue_part_number_suggest_box",
     [](QWidget& box) { lose_focus(box, Qt::PopupFocusReason); },
     {}},  // to its own drop-down
    {"sequence_positions_cue_materials_data_grid",
     click_second_column,
     {{"materials_data_grid_sorting", "description"}}},
    {"sequence_positions_cue_part_number_material_select_button",
     click,
     {{"sequence_positions_cue_part_number_material_select_button_pressed", ""}}},
    {"sequence_positions_cue_position_suggest_box",
     type_seven,
     {{"sequence_positions_cue_position_suggest_box_text_changed", "7"}}},
    {"sequence_positions_cue_position_suggest_box",
     press_enter,
     {{"sequence_positions_cue_position_suggest_box_query_submitted", "7"}}},
    {"sequence_positions_cue_position_suggest_box",
     choose_shell,
     {{"sequence_positions_cue_position_suggest_box_suggestion_chosen", "Shell"}}},
    // Sequence function and numbering: each radio newly checked, the one before cleared silently.
    {"sequence_positions_function_loop",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_loop"}}},
    {"sequence_positions_function_z",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_z"}}},
    {"sequence_positions_function_win",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_win"}}},
    {"sequence_positions_function_wout",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_wout"}}},
    {"sequence_positions_function_pause_point",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_pause_point"}}},
    {"sequence_positions_function_cue",
     click,
     {{"sequence_positions_function_checked", "sequence_positions_function_cue"}}},
    {"sequence_positions_function_cue", click, {}},  // already checked
    {"sequence_new_number_button", click, {{"sequence_new_number_pressed", ""}}},
    {"sequence_apply_button", click, {{"sequence_apply_pressed", ""}}},
    {"sequence_remove_number_button", click, {{"sequence_remove_number_pressed", ""}}},
    {"sequence_visualise_button", click, {{"sequence_visualise_pressed", ""}}},
    // Cues.
    {"cues_data_grid", click_second_column, {{"cues_data_grid_sorting", "description"}}},
    {"cues_data_grid", select_first_and_third, {{"cues_data_grid_selection_changed", "0,2"}}},
    // Script positions and safety groups.
    {"script_positions_group_grid_view",
     [](QWidget& tiles) {
         // Only the click signal is emitted, so no row becomes selected and the click is reported
         // alone. The next row of the table can then select the same tile and see it as a change.
         auto& view = dynamic_cast<QAbstractItemView&>(tiles);
         Q_EMIT view.clicked(give_rows(view).index(1, 0));
     },
     {{"script_positions_grid_view_selection_clicked", "1"}}},
    {"script_positions_group_grid_view", select_second, {{"script_positions_grid_view_selection_changed", "1"}}},
    {"script_position_add_change_button", click, {{"script_position_add_change_button_pressed", ""}}},
    {"script_position_remove_button", click, {{"script_position_remove_button_pressed", ""}}},
    {"script_position_wiring_group_suggest_box",
     type_seven,
     {{"script_position_wiring_group_suggest_box_changed", "7"}}},
    {"script_position_wiring_group_suggest_box",
     press_enter,
     {{"script_position_wiring_group_suggest_box_query_submitted", "7"}}},
    {"script_position_wiring_group_suggest_box",
     choose_shell,
     {{"script_position_wiring_group_suggest_box_suggestion_chosen", "Shell"}}},
    {"safety_group_grid_view", select_first_and_third, {{"safety_group_grid_view_selection_changed", "0,2"}}},
    {"save_safety_group", click, {{"save_safety_group_pressed", ""}}},
    // Script header.
    {"script_title_text_block",
     type_seven,
     {{"script_header_edited", "script_title_text_block"}, {"script_title_text_block_changed", "7"}}},
    {"save_script", click, {{"save_script_pressed", ""}}},
    {"close_script", click, {{"close_script_pressed", ""}}},
};

// All the rows share one view, so each relies on the state left by those before it. The first
// click on a check box reports true and the second false; Enter in a suggestion box submits the 7
// typed one row earlier.
TEST_F(script_page_view_test, each_hooked_event_reaches_exactly_its_handler_with_its_argument)
{
    for (const auto& row : hook_table) {
        SCOPED_TRACE(row.element);
        QWidget& target = control<QWidget>(row.element);
        // Compares the whole list, so an extra report fails the row just as a missing or wrong one
        // does.
        EXPECT_EQ(reached([&] { row.act(target); }), row.expected);
    }
}

TEST_F(script_page_view_test, a_header_click_on_a_column_without_a_tag_sorts_nothing)
{
    auto& grid = control<QTableView>("materials_data_grid");
    // Empties the tag of column 1 only. Column 0 keeps its own, so the second check shows that the
    // header is still hooked and that the missing tag caused the silence.
    give_rows(grid).setHeaderData(1, Qt::Horizontal, QString(), script_grid_column_tag_role);
    EXPECT_EQ(reached([&] { Q_EMIT grid.horizontalHeader()->sectionClicked(1); }), calls{});
    EXPECT_EQ(reached([&] { Q_EMIT grid.horizontalHeader()->sectionClicked(0); }),
              (calls{{"materials_data_grid_sorting", "part_number"}}));
}

// Typed into, toggled, clicked or selected, a control without a hook changes nothing: only the
// header's fields say the script changed.
TEST_F(script_page_view_test, every_other_control_reaches_nothing_but_the_header_fields_a_change)
{
    // Names with a hook are covered by the table's own test and left out here, so an element added
    // to the page without a hook is picked up by this test without further work.
    std::set<std::string> hooked;
    for (const auto& row : hook_table) {
        hooked.insert(row.element);
    }
    for (const auto& row : page_elements) {
        if (hooked.count(row.name) != 0) {
            continue;
        }
        SCOPED_TRACE(row.name);
        QWidget& target = control<QWidget>(row.name);
        std::function<void()> act;
        switch (row.control) {
        case kind::text_box:
        case kind::suggestion_box:
            // Text and suggestion boxes get the same typing; a suggestion box in this test is one
            // without a hook.
            act = [&] { type_seven(target); };
            break;
        case kind::button:
        case kind::repeat_button:
        case kind::toggle:
        case kind::check_box:
        case kind::radio:
            act = [&] { click(target); };
            break;
        case kind::data_grid:
        case kind::grid_view:
            // Selects rows 0 and 2, replacing the view's model with the test rows if that has not
            // been done yet.
            act = [&] { select_first_and_third(target); };
            break;
        case kind::date_picker:
        case kind::time_picker:
            // The Up key steps the date or time by one, which is an edit by the user, in contrast
            // to the silent writes by the page.
            act = [&] { testing::press_key(target, Qt::Key_Up); };
            break;
        case kind::flyout_button:  // opens its menu by itself; nothing is hooked to it
        case kind::panel:
        case kind::canvas:
        case kind::printing_canvas:
        case kind::pivot:
        case kind::text_block:
        case kind::image:
        case kind::progress_ring:
            // Leaves the switch and goes on with the next element, as these kinds have no action
            // to try.
            continue;
        }
        calls expected;
        // A header field reports its own name and nothing more. The title box is not in that set:
        // it has a hook too, so the table lists both of its reports.
        if (header_fields.count(row.name) != 0) {
            expected = {{"script_header_edited", row.name}};
        } else if (auto* box = qobject_cast<QLineEdit*>(&target); box != nullptr && box->isReadOnly()) {
            expected = {{"page_key_down", "other"}};  // a box that takes no typing leaves the keys to the page
        }
        EXPECT_EQ(reached(act), expected);
    }
}

// A key goes to the focused control first and climbs to the page only if it is not used on the
// way. The three parts send one to the view itself, one to a button that has no use for it and one
// to a text box that has.
TEST_F(script_page_view_test, keys_the_controls_leave_reach_the_page_and_a_used_one_stops_there)
{
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(reached([&] { QApplication::sendEvent(view.get(), &copy); }), (calls{{"page_key_down", "ctrl+c"}}));

    // From here on the recorder claims the keys it gets, which the result of the next send must
    // show.
    recorder.use_keys = true;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    bool stopped = false;
    EXPECT_EQ(
        reached([&] { stopped = QApplication::sendEvent(&control<QPushButton>("sequence_apply_button"), &escape); }),
        (calls{{"page_key_down", "escape"}}))
        << "a button leaves the key to the page";
    // The send returns true because the page used the key, so it did not travel on unused.
    EXPECT_TRUE(stopped);

    // Ctrl+X is the line edit's own cut command. The recorder would still claim any key that got
    // through, yet it must not see this one.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"));
    EXPECT_EQ(reached([&] { QApplication::sendEvent(&control<QLineEdit>("sequence_hint_textbox"), &typed); }), calls{})
        << "a text box keeps its own keys";
}

// The view starts out shown, and showing it again would do nothing, so it is hidden first. The
// second round shows that the load follows each showing and not just the first.
TEST_F(script_page_view_test, each_showing_of_the_page_loads_it)
{
    view->hide();
    EXPECT_EQ(reached([&] { view->show(); }), (calls{{"page_is_loaded", ""}}));
    view->hide();
    EXPECT_EQ(reached([&] { view->show(); }), (calls{{"page_is_loaded", ""}}));
}

TEST_F(script_page_view_test, resizing_a_surface_reaches_its_size_handler)
{
    auto& pivot = control<QTabWidget>("script_pivot");
    // Brings a tab to the front by its title. A hidden widget puts off its resize event until it
    // is shown, so the surface must be on the current tab before it is resized.
    const auto show_tab = [&](const char* header) {
        for (int tab = 0; tab < pivot.count(); ++tab) {
            if (pivot.tabText(tab) == QLatin1String(header)) {
                pivot.setCurrentIndex(tab);
            }
        }
        // Delivers the resizes caused by the change of tab now, so they are not counted with the
        // one being tested.
        testing::process_posted_events();
    };
    show_tab("Site plan");
    auto& site_plan = control<placement_surface_widget>("site_plan_canvas");
    // In its scroll area the plan may first hear the size its layout gives it; the last size it
    // hears is its own.
    const auto plan_calls = reached([&] { site_plan.resize(321, 123); });
    // Fatal, because the last element of an empty list must not be read.
    ASSERT_FALSE(plan_calls.empty());
    // Only the last report counts: width then height of the size just set, as "321x123".
    EXPECT_EQ(plan_calls.back(), (calls{{"site_plan_grid_size_changed", "321x123"}}).front());
    show_tab("Design");
    auto& timeline = control<placement_surface_widget>("timeline_placement_canvas");
    // The timeline must report exactly once, so here the whole list is compared.
    EXPECT_EQ(reached([&] { timeline.resize(654, 99); }), (calls{{"timeline_placement_grid_size_changed", "654x99"}}));
}

}  // namespace
}  // namespace Skorvan
