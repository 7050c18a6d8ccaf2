// Each control of the script page to its handler, section by section in the page's order. The
// handlers that do nothing are hooked all the same, so every event of the page has one place.

#include "design/qt/script_page_hook_up.h"

#include "design/qt/script_data_grid.h"
#include "design/qt/script_grid_roles.h"
#include "design/qt/script_tile_view.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/exception_boundary.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <string>
#include <utility>

namespace Skorvan {

namespace {

using controller_call = void (script_page_controller::*)();
using text_call = void (script_page_controller::*)(const std::string&);
using tag_call = void (script_page_controller::*)(std::string_view);
using rows_call = void (script_page_controller::*)(const std::vector<std::size_t>&);

// The object name is the label given to run_guarded, and for header fields and the sequence
// function radios also the argument the controller gets. It has to be set before hook_up, because
// most connections copy it when they are made.
std::string name_of(const QObject& object)
{
    return object.objectName().toStdString();
}

// Runs `handle` on each event of the watched object; `handle` returns true to stop the event.
class event_hook final : public QObject {
public:
    // The watched object becomes the parent and deletes the hook with itself, which is why callers
    // can write a bare new and drop the pointer.
    event_hook(QObject& watched, std::function<bool(QEvent&)> handle) : QObject(&watched), handle_(std::move(handle))
    {
        // Qt runs the filter installed last first. On an object with two hooks, the later one sees
        // each event before the earlier one and can keep it from getting there by returning true.
        watched.installEventFilter(this);
    }

protected:
    // The handler runs here without an exception boundary of its own, so each handler wraps its
    // controller calls in run_guarded to keep exceptions out of Qt's event dispatch.
    bool eventFilter(QObject*, QEvent* event) override { return handle_(*event); }

private:
    std::function<bool(QEvent&)> handle_;
};

// Reduces Qt's key codes to the few keys the controller tells apart. The main Return key and the
// keypad's Enter both become enter, and a key such as Delete becomes other, so the controller is
// still called for it.
page_key to_page_key(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return page_key::enter;
    case Qt::Key_Escape:
        return page_key::escape;
    case Qt::Key_X:
        return page_key::x;
    case Qt::Key_C:
        return page_key::c;
    case Qt::Key_V:
        return page_key::v;
    default:
        return page_key::other;
    }
}

// The user edited a field of the script's header.
void header_edited(script_page_controller& c, const QObject& field)
{
    // The name is read at the time of the edit, unlike in the hooks class, where it is copied when
    // connecting. It serves both as the boundary's label and as the field identifier.
    const std::string name = name_of(field);
    run_guarded(name, [&] { c.script_header_edited(name); });
}

// Hooks controls to one controller, each in the exception boundary under its control's name.
// The connections hold the controller, not this object.
class hooks {
public:
    // Only the reference is kept, and nothing disconnects when the controller goes away, so the
    // controller has to outlive the last event of the widgets connected through it.
    explicit hooks(script_page_controller& controller) : c_(controller) {}

    void click(QAbstractButton* button, controller_call call)
    {
        // The button is also the context object, so the connection ends with it. Writing &c = c_
        // binds to the controller itself; capturing this instead would dangle once the local hooks
        // object in hook_up is gone. The checked flag that clicked carries is dropped.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [&c = c_, where = name_of(*button), call] { run_guarded(where, [&] { (c.*call)(); }); });
    }

    // A radio reports being checked, never being cleared.
    void checked(QAbstractButton* radio, std::function<void(script_page_controller&)> call)
    {
        // The toggled signal also fires when code checks the radio, so a page that sets a radio
        // while loading runs the handler too. Going from one radio to another in a group gives two
        // signals, off for the old and on for the new, and only the second passes the test below.
        QObject::connect(radio, &QAbstractButton::toggled, radio,
                         [&c = c_, where = name_of(*radio), call = std::move(call)](bool on) {
                             if (on) {
                                 run_guarded(where, [&] { call(c); });
                             }
                         });
    }

    // Only the user's clicks: a box the page checks itself (a script being loaded) reports nothing.
    void check_change(QAbstractButton* box, void (script_page_controller::*call)(bool))
    {
        // The state passed on is the one after the click: an unticked box that is clicked reports
        // true.
        QObject::connect(box, &QAbstractButton::clicked, box, [&c = c_, where = name_of(*box), call](bool on) {
            run_guarded(where, [&] { (c.*call)(on); });
        });
    }

    // A header click passes the clicked column's tag; a column without one does not sort.
    void sorting(script_data_grid* grid, tag_call call)
    {
        QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                         [&c = c_, grid, where = name_of(*grid), call](int section) {
                             // The model is looked up at each click and not captured, so a grid
                             // may be given its model, or another one, after hook_up has run.
                             if (grid->model() == nullptr) {
                                 return;
                             }
                             // A column with no value under this role yields an invalid QVariant,
                             // which turns into an empty string and stops at the test below. The
                             // tag lives only for this call while the handler takes a string_view,
                             // so a controller that keeps the tag has to copy it.
                             const std::string tag =
                                 grid->model()
                                     ->headerData(section, Qt::Horizontal, script_grid_column_tag_role)
                                     .toString()
                                     .toStdString();
                             if (!tag.empty()) {
                                 run_guarded(where, [&] { (c.*call)(tag); });
                             }
                         });
    }

    // A template because grids and tile views are both passed in; all it needs is an object name
    // and a selection_changed_handler member that accepts the row list.
    template <class View>
    void selection(View* view, rows_call call)
    {
        // This is an assignment and not a signal connection: hooking the same view twice leaves
        // only the second handler in place.
        view->selection_changed_handler = [&c = c_, where = name_of(*view),
                                           call](const std::vector<std::size_t>& rows) {
            run_guarded(where, [&] { (c.*call)(rows); });
        };
    }

    void text_changed(QLineEdit* box, text_call call)
    {
        // Unlike textEdited, textChanged also fires for setText, so these handlers run for the
        // page's own writes as well as for typing.
        QObject::connect(box, &QLineEdit::textChanged, box,
                         [&c = c_, where = name_of(*box), call](const QString& text) {
                             run_guarded(where, [&] { (c.*call)(text.toStdString()); });
                         });
    }

    // Only what the user types: the page's own writes suggest nothing.
    void suggestion_box(QLineEdit* box, text_call changed, text_call submitted, text_call chosen)
    {
        // One box feeds three calls: changed while typing, submitted on Enter and chosen when a
        // drop-down entry is activated. The box must already have its completer, which the event
        // hook and the last connection both use without a null check.
        const std::string where = name_of(*box);
        QObject::connect(box, &QLineEdit::textEdited, box, [&c = c_, where, changed](const QString& text) {
            run_guarded(where, [&] { (c.*changed)(text.toStdString()); });
        });
        // The lambda reads the text when Enter is pressed, since returnPressed carries none.
        QObject::connect(box, &QLineEdit::returnPressed, box, [&c = c_, where, box, submitted] {
            run_guarded(where, [&] { (c.*submitted)(box->text().toStdString()); });
        });
        // Enter submits the query and goes no further, as the box takes it for itself; the box
        // still sees its key go up.
        new event_hook(*box, [box](QEvent& event) {
            // With the drop-down open, Enter is left to the normal handling so that it can pick an
            // entry. Only key presses are considered, so releases pass on to the box.
            if (event.type() != QEvent::KeyPress || box->completer()->popup()->isVisible()) {
                return false;
            }
            const int key = static_cast<const QKeyEvent&>(event).key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) {
                return false;
            }
            // The key is handed to the box directly, which makes it emit returnPressed and so call
            // submitted. This bypasses the event filters, so the hook is not entered again. The
            // cast reaches event() where it is public, and being virtual it still runs the line
            // edit's version.
            static_cast<QObject*>(box)->event(&event);
            // Both this and the true below are needed. Qt stops passing a key press to parent
            // widgets only when it was handled and is accepted, and the line edit may leave Enter
            // ignored. Without this line the same Enter could go on to the page and arrive in
            // page_key_down as well.
            event.accept();
            return true;
        });
        // The activated signal exists for a QString and for a QModelIndex, so qOverload has to
        // pick the text version. The box is the context, which ends the connection with the box
        // even if the completer lives longer.
        QObject::connect(box->completer(), qOverload<const QString&>(&QCompleter::activated), box,
                         [&c = c_, where, chosen](const QString& text) {
                             run_guarded(where, [&] { (c.*chosen)(text.toStdString()); });
                         });
    }

    script_page_controller& controller() const { return c_; }

private:
    // A reference, so that the lambdas' init-captures bind to the controller and stay valid after
    // this object is destroyed.
    script_page_controller& c_;
};

void hook_up_page(const script_page_elements& e, hooks& h)
{
    script_page_controller& c = h.controller();
    // Keys the page's controls leave unused come up to the page; a shown page is a loaded page.
    new event_hook(*e.page, [&c](QEvent& event) {
        if (event.type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(event);
            // Starts as false so that a handler cut short by an exception that run_guarded
            // contains leaves the key unused, and it goes on its normal way.
            bool used = false;
            run_guarded("page_key_down", [&] {
                // Ctrl+C arrives as page_key::c with true, a plain C as page_key::c with false.
                // Auto-repeated presses are not filtered out, so holding a key calls this
                // repeatedly.
                used = c.page_key_down(
                    page_key_event{to_page_key(key.key()), key.modifiers().testFlag(Qt::ControlModifier)});
            });
            return used;
        }
        // Spontaneous show events come from the window system, for example when a minimised window
        // is restored, and do not count as loading. Each show made by the program does, so hiding
        // the page and showing it again calls page_is_loaded again.
        if (event.type() == QEvent::Show && !event.spontaneous()) {
            run_guarded("page_is_loaded", [&] { c.page_is_loaded(); });
        }
        // The page still has to process its show event and the rest, so this hook only watches
        // them.
        return false;
    });
}

void hook_up_wiring_and_reports(const script_page_elements& e, hooks& h)
{
    using C = script_page_controller;
    // In this section, each sorting line relies on the grid's model giving its columns a tag under
    // script_grid_column_tag_role. Without tags the header clicks are ignored silently.
    h.sorting(e.firing_units_data_grid, &C::firing_units_grid_sorting);
    h.click(e.firing_units_report_button, &C::firing_units_report_button_pressed);
    h.click(e.firing_unit_labels_button, &C::firing_unit_labels_button_pressed);
    // The same handler is connected to positions_data_grid in hook_up_sequence_editor, so a change
    // to it affects both grids.
    h.sorting(e.positions_print_data_grid, &C::positions_data_grid_sorting);
    h.click(e.position_labels_button, &C::position_labels_button_pressed);
    h.sorting(e.material_position_data_grid, &C::material_position_grid_sorting);
    h.click(e.material_position_report_button, &C::material_position_report_button_pressed);
    h.click(e.material_position_labels_button, &C::material_position_labels_button_pressed);
    h.sorting(e.mortar_pick_list_data_grid, &C::mortar_pick_list_grid_sorting);
    h.click(e.mortar_pick_list_report_button, &C::mortar_pick_list_report_button_pressed);
    h.check_change(e.mortar_descriptive_angles_checkbox, &C::mortar_descriptive_angles_check_change);
    h.click(e.classification_weights_report_button, &C::classification_weights_report_button_pressed);
    h.sorting(e.classification_weights_data_grid, &C::classification_weights_grid_sorting);
    h.sorting(e.pick_list_data_grid, &C::pick_list_grid_sorting);
    h.click(e.pick_list_report_button, &C::pick_list_report_button_pressed);
    h.sorting(e.obsolete_wiring_connections_data_grid, &C::obsolete_wiring_connections_grid_sorting);
    h.click(e.obsolete_wiring_report_button, &C::obsolete_wiring_report_button_pressed);
    h.sorting(e.wiring_connections_data_grid, &C::wiring_connections_grid_sorting);
    h.click(e.wiring_report_button, &C::wiring_report_button_pressed);
    h.click(e.wiring_labels_button, &C::wiring_labels_button_pressed);
    h.check_change(e.wiring_descriptive_angles_checkbox, &C::descriptive_angles_check_change);
    h.click(e.wire_up_cues_button, &C::wire_up_cues_button_pressed);
    h.click(e.reset_wiring_button, &C::reset_wiring_button_pressed);
    h.click(e.save_firing_file_button, &C::save_firing_file_button_pressed);
    h.click(e.print_cues_list_button, &C::print_cues_list_button_pressed);
    h.click(e.save_timecode_file_button, &C::save_timecode_file_button_pressed);
}

void hook_up_site_plan(const script_page_elements& e, hooks& h)
{
    using C = script_page_controller;
    script_page_controller& c = h.controller();
    // The handler gets the canvas's own size, though the boundary label and the controller's
    // method speak of the grid. Sizes reported before this assignment are not delivered, so it has
    // to come before any layout the controller needs to hear about.
    e.site_plan_canvas->resized = [&c](double width, double height) {
        run_guarded("site_plan_grid", [&] { c.site_plan_grid_size_changed(width, height); });
    };
    h.click(e.site_plan_properties_button, &C::site_plan_properties_pressed);
    h.click(e.site_plan_edit_item, &C::site_plan_edit_item_pressed);
    h.click(e.site_plan_print_button, &C::site_plan_print_pressed);
    h.click(e.site_plan_trajectory_show, &C::site_plan_trajectory_show_pressed);
    h.click(e.site_plan_trajectory_remove, &C::site_plan_trajectory_remove_pressed);
    h.click(e.site_plan_add_text_button, &C::site_plan_add_text_pressed);
    h.click(e.site_plan_add_rectangle_button, &C::site_plan_add_rectangle_pressed);
    h.click(e.site_plan_add_ellipse_button, &C::site_plan_add_ellipse_pressed);
    h.click(e.site_plan_add_line_button, &C::site_plan_add_line_pressed);
    h.click(e.site_plan_add_image_button, &C::site_plan_add_image_pressed);
    h.click(e.site_plan_delete_item, &C::site_plan_delete_item_pressed);
    h.click(e.site_plan_copy_item, &C::site_plan_copy_item_pressed);
    h.click(e.site_plan_paste_item, &C::site_plan_paste_item_pressed);
    h.click(e.site_plan_z_bottom, &C::site_plan_z_bottom_pressed);
    h.click(e.site_plan_z_top, &C::site_plan_z_top_pressed);
    h.click(e.site_plan_z_down, &C::site_plan_z_down_pressed);
    h.click(e.site_plan_z_up, &C::site_plan_z_up_pressed);
}

void hook_up_timeline(const script_page_elements& e, hooks& h)
{
    using C = script_page_controller;
    script_page_controller& c = h.controller();
    e.timeline_placement_canvas->resized = [&c](double width, double height) {
        run_guarded("timeline_placement_grid", [&] { c.timeline_placement_grid_size_changed(width, height); });
    };
    h.click(e.timeline_view_all_button, &C::timeline_view_all_pressed);
    h.click(e.timeline_zoom_marker_button, &C::timeline_zoom_marker_pressed);
    h.click(e.timeline_zoom_cursor_button, &C::timeline_zoom_cursor_pressed);
    h.click(e.timeline_scroll_left_button, &C::timeline_scroll_left_button_pressed);
    h.click(e.timeline_scroll_right_button, &C::timeline_scroll_right_button_pressed);
    h.click(e.timeline_visible_range_apply_button, &C::timeline_visible_range_apply_pressed);
    h.click(e.timeline_view_as_toggle_button, &C::timeline_view_as_toggle_button_pressed);
    h.click(e.timeline_audio_interaction_allowed_toggle_button,
            &C::timeline_audio_interaction_allowed_toggle_button_pressed);
    h.click(e.timeline_play_button, &C::timeline_play_button_pressed);
    h.click(e.timeline_pause_button, &C::timeline_pause_button_pressed);
    h.click(e.timeline_stop_button, &C::timeline_stop_button_pressed);
    // Adaptive firing is part of the script's header: only a change of the script.
    QObject::connect(e.adaptive_firing_checkbox, &QAbstractButton::clicked, e.adaptive_firing_checkbox,
                     [&c, box = e.adaptive_firing_checkbox] { header_edited(c, *box); });
    // A lambda is used instead of a member pointer because the call needs a fixed argument. Since
    // checked listens to toggled, setting the radio from code reports the igniter too.
    h.checked(e.igniter_used_ematch_radio_button, [](C& to) { to.igniter_used_radio_checked("ematch"); });
    h.checked(e.igniter_used_talon_radio_button, [](C& to) { to.igniter_used_radio_checked("talon"); });
    // Once the pulse is typed, not while: a half-typed pulse would apply.
    QObject::connect(e.firing_pulse_textbox, &QLineEdit::editingFinished, e.firing_pulse_textbox,
                     [&c] { run_guarded("firing_pulse_textbox", [&] { c.firing_pulse_textbox_changed(); }); });
    // Both audio buttons go straight to the controller without a file name, so choosing the file
    // happens behind the handler.
    h.click(e.audio_file_choose, &C::audio_file_choose_pressed);
    h.click(e.audio_file_remove, &C::audio_file_remove_pressed);
}

void hook_up_sequence_editor(const script_page_elements& e, hooks& h)
{
    using C = script_page_controller;
    script_page_controller& c = h.controller();
    h.click(e.sequence_position_remove_button, &C::sequence_position_remove_button_pressed);
    h.click(e.sequence_position_add_button, &C::sequence_position_add_button_pressed);
    h.sorting(e.positions_data_grid, &C::positions_data_grid_sorting);
    h.click(e.material_remove_button, &C::material_remove_button_pressed);
    h.sorting(e.materials_data_grid, &C::materials_data_grid_sorting);
    // Runs for each changed character with the whole text: typing "red" gives three calls, with
    // "r", "re" and "red".
    h.text_changed(e.material_filter_text_block, &C::material_filter_text_block_changed);
    h.click(e.material_add_button, &C::material_add_button_pressed);

    // The three member pointers have the same type, so the compiler does not notice if they are
    // swapped. Their order has to stay changed, submitted, chosen.
    h.suggestion_box(e.sequence_positions_cue_classification_suggest_box,
                     &C::sequence_positions_cue_classification_suggest_box_text_changed,
                     &C::sequence_positions_cue_classification_suggest_box_query_submitted,
                     &C::sequence_positions_cue_classification_suggest_box_suggestion_chosen);
    h.suggestion_box(e.sequence_positions_cue_type_suggest_box,
                     &C::sequence_positions_cue_type_suggest_box_text_changed,
                     &C::sequence_positions_cue_type_suggest_box_query_submitted,
                     &C::sequence_positions_cue_type_suggest_box_suggestion_chosen);
    h.suggestion_box(e.sequence_positions_cue_part_number_suggest_box,
                     &C::sequence_positions_cue_part_number_suggest_box_text_changed,
                     &C::sequence_positions_cue_part_number_suggest_box_query_submitted,
                     &C::sequence_positions_cue_part_number_suggest_box_suggestion_chosen);
    // Focus that goes to the box's own drop-down is not lost.
    new event_hook(*e.sequence_positions_cue_part_number_suggest_box, [&c](QEvent& event) {
        // This hook is installed after the one from suggestion_box and so runs first. It has to
        // return false throughout, or the Enter handling there would miss events.
        if (event.type() == QEvent::KeyRelease) {
            const auto& key = static_cast<const QKeyEvent&>(event);
            // A held key produces repeated releases marked as auto-repeat. Skipping them gives one
            // key_up call when the key is really let go.
            if (!key.isAutoRepeat()) {
                run_guarded("sequence_positions_cue_part_number_suggest_box",
                            [&] { c.sequence_positions_cue_part_number_suggest_box_key_up(to_page_key(key.key())); });
            }
        } else if (event.type() == QEvent::FocusOut &&
                   static_cast<const QFocusEvent&>(event).reason() != Qt::PopupFocusReason) {
            run_guarded("sequence_positions_cue_part_number_suggest_box",
                        [&] { c.sequence_positions_cue_part_number_suggest_box_lost_focus(); });
        }
        return false;
    });
    h.sorting(e.sequence_positions_cue_materials_data_grid, &C::materials_data_grid_sorting);
    h.click(e.sequence_positions_cue_part_number_material_select_button,
            &C::sequence_positions_cue_part_number_material_select_button_pressed);
    h.suggestion_box(e.sequence_positions_cue_position_suggest_box,
                     &C::sequence_positions_cue_position_suggest_box_text_changed,
                     &C::sequence_positions_cue_position_suggest_box_query_submitted,
                     &C::sequence_positions_cue_position_suggest_box_suggestion_chosen);

    for (QRadioButton* radio : {e.sequence_positions_function_loop, e.sequence_positions_function_z,
                                e.sequence_positions_function_win, e.sequence_positions_function_wout,
                                e.sequence_positions_function_pause_point, e.sequence_positions_function_cue}) {
        // The name is copied into the lambda, so it no longer depends on the loop variable, and it
        // is passed on as the chosen function. Only the radio that becomes checked calls the
        // handler.
        h.checked(radio, [name = name_of(*radio)](C& to) { to.sequence_positions_function_checked(name); });
    }
    h.click(e.sequence_new_number_button, &C::sequence_new_number_pressed);
    h.click(e.sequence_apply_button, &C::sequence_apply_pressed);
    h.click(e.sequence_remove_number_button, &C::sequence_remove_number_pressed);
    h.click(e.sequence_visualise_button, &C::sequence_visualise_pressed);
}

void hook_up_cues_and_positions(const script_page_elements& e, hooks& h)
{
    using C = script_page_controller;
    script_page_controller& c = h.controller();
    h.sorting(e.cues_data_grid, &C::cues_data_grid_sorting);
    h.selection(e.cues_data_grid, &C::cues_data_grid_selection_changed);

    QObject::connect(e.script_positions_group_grid_view, &QAbstractItemView::clicked,
                     e.script_positions_group_grid_view, [&c](const QModelIndex& index) {
                         // A click on the tile that is already selected need not change the
                         // selection, so clicks are reported separately from the selection handler
                         // below. Qt emits clicked only for a valid index, so the row is not
                         // negative and the cast to size_t keeps its value.
                         run_guarded("script_positions_group_grid_view", [&] {
                             c.script_positions_grid_view_selection_clicked(static_cast<std::size_t>(index.row()));
                         });
                     });
    h.selection(e.script_positions_group_grid_view, &C::script_positions_grid_view_selection_changed);
    h.click(e.script_position_add_change_button, &C::script_position_add_change_button_pressed);
    h.click(e.script_position_remove_button, &C::script_position_remove_button_pressed);
    h.suggestion_box(e.script_position_wiring_group_suggest_box, &C::script_position_wiring_group_suggest_box_changed,
                     &C::script_position_wiring_group_suggest_box_query_submitted,
                     &C::script_position_wiring_group_suggest_box_suggestion_chosen);
    h.selection(e.safety_group_grid_view, &C::safety_group_grid_view_selection_changed);
    h.click(e.save_safety_group, &C::save_safety_group_pressed);
}

// Every edit of the header by the user is a change of the script; the page's own writes of the
// date and time come without signals.
void hook_up_script_header(const script_page_elements& e, hooks& h)
{
    script_page_controller& c = h.controller();
    // The picker is captured for its object name only. The new date is not passed on, so the
    // controller has to read it from elsewhere, and the same goes for the time and text fields
    // below.
    QObject::connect(e.show_date_picker, &QDateEdit::dateChanged, e.show_date_picker,
                     [&c, picker = e.show_date_picker] { header_edited(c, *picker); });
    QObject::connect(e.show_time_picker, &QTimeEdit::timeChanged, e.show_time_picker,
                     [&c, picker = e.show_time_picker] { header_edited(c, *picker); });
    // Listens to textEdited, so filling these boxes with setText while a script loads does not
    // mark the script as changed.
    for (QLineEdit* box : {e.client_text_block, e.location_text_block, e.script_title_text_block}) {
        QObject::connect(box, &QLineEdit::textEdited, box, [&c, box] { header_edited(c, *box); });
    }
    // The title has two connections. Typing triggers both header_edited and this handler, while
    // setText triggers only this one, so the handler must not take a call as proof of a user's
    // edit.
    h.text_changed(e.script_title_text_block, &script_page_controller::script_title_text_block_changed);
    h.click(e.save_script, &script_page_controller::save_script_pressed);
    // Closing asks first when there are unsaved changes; the question's answer continues it.
    QObject::connect(e.close_script, &QAbstractButton::clicked, e.close_script,
                     [&c] { run_guarded("close_script", [&] { c.close_script_pressed(); }); });
}

}  // namespace

// Meant to run once per page, after all elements are built and before the page is first shown,
// since that show event is what calls page_is_loaded. A second run would add every signal
// connection and event hook again, so one click would call its handler twice, while the resized
// and selection handlers would merely be replaced.
void hook_up(const script_page_elements& elements, script_page_controller& controller)
{
    // Lives only for this call; what remains afterwards are the connections, the event hooks and
    // the assigned handlers, which refer to the controller directly.
    hooks h(controller);
    hook_up_page(elements, h);
    hook_up_wiring_and_reports(elements, h);
    hook_up_site_plan(elements, h);
    hook_up_timeline(elements, h);
    hook_up_sequence_editor(elements, h);
    hook_up_cues_and_positions(elements, h);
    hook_up_script_header(elements, h);
}

}  // namespace Skorvan
