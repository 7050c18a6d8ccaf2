// The two surfaces with their controls: the "Site plan" tab (its toolbar over the plan) and the
// timeline of the "Design" tab (view range, playback, audio in the configure button's flyout,
// and the firing options).

#include "design/qt/script_page_view_parts.h"

#include "design/qt/coverage_strip_widget.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/exception_boundary.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QWidgetAction>

namespace Skorvan {

using PlacementSurface::placement_surface_widget;

namespace {

// Both range boxes of the timeline take this width, so "From" and "to" stay equal; the pulse box
// has its own. The values are in Qt's device-independent pixels.
constexpr int time_box_width = 75;
constexpr int pulse_box_width = 60;
// Least heights, not fixed ones. Each is set on the grid widget around a surface, and the stretch
// of 1 that this grid gets in its layout lets it grow past 140 or 300 when there is more room.
constexpr int timeline_min_height = 140;
constexpr int site_plan_min_height = 300;

}  // namespace

// Needs controls_.script_pivot and page_ in place: the tab is parented to the one, and the surface
// takes its canvas from the other. The finished tab goes into the pivot at the end; the clicks of
// its buttons are not connected here.
void script_page_view::build_site_plan()
{
    auto& e = controls_;
    auto* tab = new QWidget(e.script_pivot);
    auto* layout = new QVBoxLayout(tab);

    e.site_plan_grid = make<QWidget>("site_plan_grid", tab);
    e.site_plan_grid->setMinimumHeight(site_plan_min_height);
    auto* grid_layout = tight(new QGridLayout(e.site_plan_grid));
    // The plan is as wide as the room it has and as tall as the site's proportions make it; the
    // part below the room scrolls. The scroll bar stays, so the plan's width does not swing as it
    // comes and goes.
    auto* scroller = new QScrollArea(e.site_plan_grid);
    // Resizable makes the scroll area give the plan the width of its viewport. Without it the
    // widget would keep a size of its own and could end at the side of the room, where no
    // horizontal bar is offered.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setFrameShape(QFrame::NoFrame);
    e.site_plan_canvas = new placement_surface_widget(page_->site_plan_canvas(), scroller);
    e.site_plan_canvas->setObjectName(QStringLiteral("site_plan_canvas"));
    e.site_plan_canvas->follow_canvas_height(true);
    // The scroll area takes ownership and moves the plan under its viewport, so code that walks up
    // from the plan meets the viewport before the scroller it was constructed with.
    scroller->setWidget(e.site_plan_canvas);
    keep(e.site_plan_canvas);
    grid_layout->addWidget(scroller, 0, 0);

    // The controls from here on are children of the tab and are deleted with it. Qt's default Tab
    // key order follows creation and not the rows below: "Edit item" comes second here although it
    // opens the third row.
    e.site_plan_properties_button = button("site_plan_properties_button", QStringLiteral("Properties"), tab);
    e.site_plan_edit_item = button("site_plan_edit_item", QStringLiteral("Edit item"), tab);
    e.site_plan_print_button = button("site_plan_print_button", QStringLiteral("Print"), tab);
    e.site_plan_trajectory_show = button("site_plan_trajectory_show", QStringLiteral("Show trajectories"), tab);
    e.trajectory_progress = text_block("trajectory_progress", tab);
    e.site_plan_trajectory_remove = button("site_plan_trajectory_remove", QStringLiteral("Remove trajectories"), tab);
    e.site_plan_add_text_button = button("site_plan_add_text_button", QStringLiteral("Text"), tab);
    e.site_plan_add_rectangle_button = button("site_plan_add_rectangle_button", QStringLiteral("Rectangle"), tab);
    e.site_plan_add_ellipse_button = button("site_plan_add_ellipse_button", QStringLiteral("Ellipse"), tab);
    e.site_plan_add_line_button = button("site_plan_add_line_button", QStringLiteral("Line"), tab);
    e.site_plan_add_image_button = button("site_plan_add_image_button", QStringLiteral("Image"), tab);
    e.site_plan_delete_item = button("site_plan_delete_item", QStringLiteral("Delete"), tab);
    e.site_plan_copy_item = button("site_plan_copy_item", QStringLiteral("Copy"), tab);
    e.site_plan_paste_item = button("site_plan_paste_item", QStringLiteral("Paste"), tab);
    e.site_plan_z_bottom = button("site_plan_z_bottom", QStringLiteral("To bottom"), tab);
    e.site_plan_z_top = button("site_plan_z_top", QStringLiteral("To top"), tab);
    e.site_plan_z_down = button("site_plan_z_down", QStringLiteral("Down"), tab);
    e.site_plan_z_up = button("site_plan_z_up", QStringLiteral("Up"), tab);

    // The plan's own commands, then adding items, then what acts on the selected ones; the plan
    // under them.
    layout->addLayout(row_of({e.site_plan_properties_button, e.site_plan_print_button, e.site_plan_trajectory_show,
                              e.site_plan_trajectory_remove, e.trajectory_progress}));
    // The captions are created in place and not stored in controls_, so they cannot be reached
    // through it later; as children of the tab they go when it goes.
    layout->addLayout(row_of({caption(QStringLiteral("Add"), tab), e.site_plan_add_text_button,
                              e.site_plan_add_rectangle_button, e.site_plan_add_ellipse_button,
                              e.site_plan_add_line_button, e.site_plan_add_image_button}));
    layout->addLayout(row_of({e.site_plan_edit_item, e.site_plan_delete_item, e.site_plan_copy_item,
                              e.site_plan_paste_item}));
    layout->addLayout(row_of({caption(QStringLiteral("Order"), tab), e.site_plan_z_bottom, e.site_plan_z_top,
                              e.site_plan_z_down, e.site_plan_z_up}));
    // The four rows above have no stretch, so spare height goes to the plan. When the tab is low,
    // the plan's grid still asks for its 300 and the plan scrolls inside it.
    layout->addWidget(e.site_plan_grid, 1);
    // Index 0 puts this tab before those the pivot already holds, whose indexes then rise by one.
    e.script_pivot->insertTab(0, tab, QStringLiteral("Site plan"));
}

// Creates design_tab_ and makes timeline_grid its child, but neither lays the grid out in the tab
// nor adds the tab to the pivot; both are separate steps from this one. Like build_site_plan(), it
// needs script_pivot and page_ first.
void script_page_view::build_timeline()
{
    auto& e = controls_;
    design_tab_ = new QWidget(e.script_pivot);
    e.timeline_grid = make<QWidget>("timeline_grid", design_tab_);
    auto* layout = tight(new QVBoxLayout(e.timeline_grid));

    e.coverage_grid = make<QWidget>("coverage_grid", e.timeline_grid);
    auto* coverage_layout = tight(new QGridLayout(e.coverage_grid));
    // The strip has no field in controls_; coverage_grid owns it and stands for it, so hiding that
    // grid hides the strip and frees its height in the timeline's layout.
    coverage_layout->addWidget(new coverage_strip_widget(page_->coverage(), e.coverage_grid), 0, 0);
    e.timeline_placement_grid = make<QWidget>("timeline_placement_grid", e.timeline_grid);
    e.timeline_placement_grid->setMinimumHeight(timeline_min_height);
    auto* surface_layout = tight(new QGridLayout(e.timeline_placement_grid));
    e.timeline_placement_canvas =
        new placement_surface_widget(page_->timeline_placement_canvas(), e.timeline_placement_grid);
    e.timeline_placement_canvas->setObjectName(QStringLiteral("timeline_placement_canvas"));
    keep(e.timeline_placement_canvas);
    surface_layout->addWidget(e.timeline_placement_canvas, 0, 0);

    // No separate toolbar widget exists: the controls are children of timeline_grid itself, next
    // to the two surface grids, and are hidden or disabled along with it.
    QWidget* bar = e.timeline_grid;
    e.timeline_view_all_button = button("timeline_view_all_button", QStringLiteral("View all"), bar);
    e.timeline_zoom_marker_button = button("timeline_zoom_marker_button", QStringLiteral("Zoom marker"), bar);
    e.timeline_zoom_cursor_button = button("timeline_zoom_cursor_button", QStringLiteral("Zoom cursor"), bar);
    e.timeline_scroll_left_button = make<QToolButton>("timeline_scroll_left_button", bar);
    e.timeline_scroll_left_button->setArrowType(Qt::LeftArrow);
    // While the button is held down, Qt repeats its clicked signal, so a handler that scrolls by
    // one step per click also serves for continuous scrolling. The right button does the same.
    e.timeline_scroll_left_button->setAutoRepeat(true);
    e.timeline_scroll_right_button = make<QToolButton>("timeline_scroll_right_button", bar);
    e.timeline_scroll_right_button->setArrowType(Qt::RightArrow);
    e.timeline_scroll_right_button->setAutoRepeat(true);
    e.timeline_visible_from_textbox = text_box("timeline_visible_from_textbox", bar);
    e.timeline_visible_from_textbox->setFixedWidth(time_box_width);
    e.timeline_visible_to_textbox = text_box("timeline_visible_to_textbox", bar);
    e.timeline_visible_to_textbox->setFixedWidth(time_box_width);
    e.timeline_range_err_image = error_image("timeline_range_err_image", bar);
    e.timeline_visible_range_apply_button = button("timeline_visible_range_apply_button", QStringLiteral("Apply"), bar);
    e.timeline_length = text_block("timeline_length", bar);
    e.timeline_marker_time = text_block("timeline_marker_time", bar);
    e.timeline_cursor = text_block("timeline_cursor", bar);
    e.audio_cue_in_text = text_block("audio_cue_in_text", bar);
    e.timeline_view_as_toggle_button = make<QToolButton>("timeline_view_as_toggle_button", bar);
    // Checkable makes the button hold its state between clicks, so whoever reads it asks
    // isChecked(); the same goes for "Move audio" below.
    e.timeline_view_as_toggle_button->setCheckable(true);
    e.timeline_view_as_toggle_button->setText(QStringLiteral("Sequences"));
    e.timeline_audio_interaction_allowed_toggle_button =
        make<QToolButton>("timeline_audio_interaction_allowed_toggle_button", bar);
    e.timeline_audio_interaction_allowed_toggle_button->setCheckable(true);
    e.timeline_audio_interaction_allowed_toggle_button->setText(QStringLiteral("Move audio"));
    e.script_configure_button = make<QToolButton>("script_configure_button", bar);
    e.script_configure_button->setText(QStringLiteral("Audio"));
    // The menu opens on the press itself. In the tool button's default mode it would open after
    // the button was held for a while, and a short click would show nothing.
    e.script_configure_button->setPopupMode(QToolButton::InstantPopup);
    e.timeline_play_button = button("timeline_play_button", QStringLiteral("Play"), bar);
    e.timeline_pause_button = button("timeline_pause_button", QStringLiteral("Pause"), bar);
    e.timeline_stop_button = button("timeline_stop_button", QStringLiteral("Stop"), bar);

    e.adaptive_firing_checkbox = make<QCheckBox>("adaptive_firing_checkbox", bar);
    e.adaptive_firing_checkbox->setText(QStringLiteral("Adaptive firing"));
    e.igniter_used_ematch_radio_button = make<QRadioButton>("igniter_used_ematch_radio_button", bar);
    e.igniter_used_ematch_radio_button->setText(QStringLiteral("E-match"));
    e.igniter_used_talon_radio_button = make<QRadioButton>("igniter_used_talon_radio_button", bar);
    e.igniter_used_talon_radio_button->setText(QStringLiteral("Talon"));
    // The page checks and clears both itself; a pulse of neither kind clears both. Clicked again,
    // a checked one stays checked, as a radio does, and reports nothing.
    for (QRadioButton* igniter : {e.igniter_used_ematch_radio_button, e.igniter_used_talon_radio_button}) {
        // Radio buttons with the same parent are exclusive by default, and Qt then refuses to
        // uncheck the checked one. That would make the state with neither checked unreachable once
        // either had been on.
        igniter->setAutoExclusive(false);
        // The pointer is captured by value because the loop variable is gone when the click comes.
        // With the button as context too, the connection ends with it.
        connect(igniter, &QAbstractButton::clicked, igniter, [igniter](bool checked) {
            if (!checked) {
                // Qt has flipped the state before clicked arrives. On an unchecked button the
                // handler gets true and does nothing; on a checked one it gets false and sets the
                // check again. The blocker keeps that second flip from sending toggled(true), and
                // signals resume when the scope ends.
                const QSignalBlocker quiet(igniter);
                igniter->setChecked(true);
            }
        });
    }
    e.firing_pulse_textbox = text_box("firing_pulse_textbox", bar);
    e.firing_pulse_textbox->setFixedWidth(pulse_box_width);
    e.firing_pulse_err_image = error_image("firing_pulse_err_image", bar);

    // The configure button's flyout holds the show audio.
    auto* menu = new QMenu(e.script_configure_button);
    auto* audio = new QWidget(menu);
    auto* audio_layout = new QGridLayout(audio);
    // The audio controls are children of the flyout's widget and not of the bar, so they appear
    // with the menu and take no room in the rows.
    e.audio_file_choose = button("audio_file_choose", QStringLiteral("Choose audio file"), audio);
    e.audio_file_remove = button("audio_file_remove", QStringLiteral("Remove audio"), audio);
    e.audio_duration_text = text_block("audio_duration_text", audio);
    e.audio_load_progress = progress_ring("audio_load_progress", audio);
    audio_layout->addWidget(e.audio_file_choose, 0, 0);
    audio_layout->addWidget(e.audio_file_remove, 0, 1);
    audio_layout->addWidget(caption(QStringLiteral("Duration"), audio), 1, 0);
    audio_layout->addWidget(e.audio_duration_text, 1, 1);
    // Row 2, column 0, one row high and two columns wide: the progress lies under both the
    // captions' column and the values' column.
    audio_layout->addWidget(e.audio_load_progress, 2, 0, 1, 2);
    auto* holder = new QWidgetAction(menu);
    // A menu takes actions, not widgets, so the panel is wrapped in one. The action takes
    // ownership of the panel, and the menu owns the action as its parent.
    holder->setDefaultWidget(audio);
    menu->addAction(holder);
    // setMenu() does not take ownership; the menu is deleted with the button because the button
    // was passed as its parent above.
    e.script_configure_button->setMenu(menu);
    e.ff_id_text_block = text_block("ff_id_text_block", bar);

    // Four short rows, so the timeline fits beside the design area's lists.
    layout->addLayout(row_of({e.timeline_view_all_button, e.timeline_zoom_marker_button, e.timeline_zoom_cursor_button,
                              e.timeline_scroll_left_button, e.timeline_scroll_right_button,
                              e.timeline_view_as_toggle_button, e.timeline_audio_interaction_allowed_toggle_button}));
    // The error mark stands between the "to" box and "Apply", since one mark serves both ends of
    // the range.
    layout->addLayout(row_of({caption(QStringLiteral("From"), bar), e.timeline_visible_from_textbox,
                              caption(QStringLiteral("to"), bar), e.timeline_visible_to_textbox,
                              e.timeline_range_err_image, e.timeline_visible_range_apply_button,
                              e.script_configure_button, e.timeline_play_button, e.timeline_pause_button,
                              e.timeline_stop_button}));
    layout->addLayout(row_of({caption(QStringLiteral("Length"), bar), e.timeline_length,
                              caption(QStringLiteral("Marker"), bar), e.timeline_marker_time,
                              caption(QStringLiteral("Cursor"), bar), e.timeline_cursor,
                              caption(QStringLiteral("Audio cue-in"), bar), e.audio_cue_in_text}));
    layout->addLayout(row_of({caption(QStringLiteral("Igniter"), bar), e.igniter_used_ematch_radio_button,
                              e.igniter_used_talon_radio_button, caption(QStringLiteral("Pulse (s)"), bar),
                              e.firing_pulse_textbox, e.firing_pulse_err_image, e.adaptive_firing_checkbox,
                              caption(QStringLiteral("Firing file id"), bar), e.ff_id_text_block}));
    // Added without stretch and directly above the surface, so the strip keeps its own height
    // while the surface below takes what is left.
    layout->addWidget(e.coverage_grid);
    layout->addWidget(e.timeline_placement_grid, 1);
}

}  // namespace Skorvan
