// The timeline around its surface: the visible window and its commands, the texts beside it, the
// coverage strip, the switch between sequence and cue view, and the preview playback on the
// page's own clock with the show audio.

#include "design/script_page.h"

#include "model/fire_timer_pause_point.h"
#include "model/sequence_step_function.h"
#include "model/show_time_text.h"
#include "placement_surface/timeline_placement_item.h"

#include <algorithm>
#include <limits>

namespace Skorvan {

using DataModels::time_line_time_text;
using PlacementSurface::visibility;

namespace {

constexpr std::string_view marker_tooltip = "Marker";

}  // namespace

// --- Window ----------------------------------------------------------------------------------

// What every change of the window ends with: the mark of a refused range goes, the texts, the
// surface and the strip follow.
void script_page::timeline_window_apply(const timeline_window& window)
{
    timeline_visible_from_ = window.from;
    timeline_visible_to_ = window.to;
    if (auto* v = view()) {
        v->set_visible("timeline_range_err_image", false);
    }
    timeline_values_update();
    timeline_placement_surface_->set_visibility(timeline_visible_from_, timeline_visible_top_,
                                                timeline_visible_to_ - timeline_visible_from_, timeline_visible_height_);
    coverage_redraw();
}

void script_page::timeline_handle_zoom(double direction, double time)
{
    if (destroyed_) {
        return;
    }
    timeline_window_apply(timeline_zoom(visible_window(), direction, time));
}

void script_page::timeline_zoom_cursor_pressed() { timeline_handle_zoom(-1.0, timeline_cursor_position_); }

void script_page::timeline_zoom_marker_pressed()
{
    if (timeline_marker_position_item_) {
        timeline_handle_zoom(-1.0, timeline_marker_position_item_->left_get());
    }
}

void script_page::timeline_view_all_pressed()
{
    if (destroyed_) {
        return;
    }
    script_length_calculate();
    timeline_window_apply(timeline_view_all(script_length_));
}

void script_page::timeline_scroll_left_button_pressed()
{
    if (!destroyed_) {
        timeline_window_apply(timeline_scroll_left(visible_window()));
    }
}

void script_page::timeline_scroll_right_button_pressed()
{
    if (!destroyed_) {
        timeline_window_apply(timeline_scroll_right(visible_window()));
    }
}

// A refused range shows the mark and leaves the window as it was.
void script_page::timeline_visible_range_apply_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const auto typed = timeline_typed_range(v->text("timeline_visible_from_textbox"), v->text("timeline_visible_to_textbox"));
    if (!typed) {
        v->set_visible("timeline_range_err_image", true);
        return;
    }
    timeline_window_apply(*typed);
}

// --- Texts and coverage -------------------------------------------------------------------------

void script_page::script_length_calculate()
{
    double length = 0.0;
    for (const auto& seq : sequences_list_) {
        length = std::max(length, seq->positions_initial_time() + seq->duration());
    }
    if (timeline_waveform_ && waveform_placement_item_) {
        length = std::max(length, waveform_placement_item_->left_get() + timeline_waveform_->audio_duration);
    }
    script_length_ = length;
}

// A range box being edited keeps what the user is typing.
void script_page::timeline_values_update()
{
    auto* v = view();
    if (!page_loaded_ || v == nullptr) {
        return;
    }
    script_length_calculate();
    v->set_text("timeline_length", time_line_time_text(script_length_));
    if (timeline_marker_position_item_) {
        v->set_text("timeline_marker_time", time_line_time_text(timeline_marker_position_item_->left_get()));
    }
    if (!v->has_focus("timeline_visible_from_textbox") && !v->has_focus("timeline_visible_to_textbox")) {
        v->set_text("timeline_visible_from_textbox", time_line_time_text(timeline_visible_from_));
        v->set_text("timeline_visible_to_textbox", time_line_time_text(timeline_visible_to_));
    }
    const bool audio = timeline_waveform_ && waveform_placement_item_;
    v->set_text("audio_duration_text", time_line_time_text(audio ? timeline_waveform_->audio_duration : 0.0));
    v->set_text("audio_cue_in_text", time_line_time_text(audio ? waveform_placement_item_->left_get() : 0.0));
}

// Collapsed cue items count: the strip shows what burns whichever view is shown.
void script_page::coverage_redraw()
{
    if (destroyed_) {
        return;
    }
    const double width = timeline_visible_to_ - timeline_visible_from_;
    auto items = timeline_placement_surface_->get_overlapping_placement_items(
        timeline_visible_from_, timeline_visible_top_, width, timeline_visible_height_, timeline_auto_position_ignore_types_);
    timeline_coverage::sort_by_time(items);
    coverage_.redraw(timeline_visible_from_, width, std::move(items));
}

// --- View as --------------------------------------------------------------------------------------

void script_page::timeline_view_as_toggle_button_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const bool cues = v->is_checked("timeline_view_as_toggle_button");
    v->set_text("timeline_view_as_toggle_button", cues ? "Cues" : "Sequences");
    timeline_sequences_visibility_ = cues ? visibility::collapsed : visibility::visible;
    timeline_cues_visibility_ = cues ? visibility::visible : visibility::collapsed;
    timeline_view_as_apply();
}

// Pause-point marks stay shown in both views.
void script_page::timeline_view_as_apply()
{
    for (const auto& seq : sequences_list_) {
        if (seq->positions_step_function() == DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT) {
            continue;
        }
        if (auto item = PlacementSurface::coverage_placement_item(seq->coverage_item)) {
            item->set_user_visibility(timeline_sequences_visibility_);
        }
    }
    for (const auto& c : script_cue_list_) {
        if (auto item = PlacementSurface::coverage_placement_item(c->coverage_item)) {
            item->set_user_visibility(timeline_cues_visibility_);
        }
    }
}

// --- Playback -----------------------------------------------------------------------------------

// The marker, taken off and put back at `left` with the height of the window; its top stays.
void script_page::timeline_marker_place(double left)
{
    timeline_marker_position_item_->deactivate();
    timeline_marker_position_item_->activate(left, timeline_visible_height_, std::string(marker_tooltip), true, 0.0,
                                             std::numeric_limits<double>::max());
}

// Stopped: plays from the marker. Running: restarts where it began, with a new player. Paused:
// resumes from the marker, where the last tick left it, keeping the player.
void script_page::timeline_play_button_pressed()
{
    if (destroyed_) {
        return;
    }
    if (!timeline_playing_) {
        original_timeline_marker_position_ = timeline_marker_position_item_->left_get();
    } else if (timeline_playback_timer_.time_get().rate > 0.0) {
        timeline_stop_playing();
    }
    if (!timeline_playing_ && timeline_waveform_ && waveform_placement_item_ && services_.audio != nullptr) {
        std::vector<audio_sample_array> channels;
        for (std::size_t i = 0; i < timeline_waveform_->waveforms.size(); ++i) {
            if (static_cast<std::int32_t>(i) != timeline_waveform_->waveform_merged_index) {
                channels.push_back(timeline_waveform_->waveforms[i]);
            }
        }
        audio_playback_ = std::make_unique<audio_player>(
            dbg_log_, timeline_playback_timer_, waveform_placement_item_->left_get(), timeline_waveform_->frames_per_second,
            timeline_waveform_->audio_duration, std::move(channels), *services_.audio);
    }
    timeline_playback_timer_.clear_pause_points();
    timeline_playback_timer_.add_pause_point(std::make_shared<DataModels::fire_timer_pause_point>(
        "Initial", timeline_marker_position_item_->left_get(), DataModels::fire_timer_pause_reason_initial_manual_start));
    timeline_playback_timer_.start();
    const std::weak_ptr<bool> alive = alive_;
    timeline_playback_ui_update_timer_->start(timeline_playback_interval, [this, alive] {
        if (!alive.expired()) {
            timeline_playback_ui_update_tick();
        }
    });
    timeline_placement_surface_->stop_interaction();
    timeline_playing_ = true;
}

// Only a running preview pauses: the clock stands, the marker stays where the last tick put it
// and the player, which follows the clock, falls silent.
void script_page::timeline_pause_button_pressed()
{
    if (destroyed_ || !timeline_playing_ || timeline_playback_timer_.time_get().rate <= 0.0) {
        return;
    }
    timeline_playback_timer_.stop();
    timeline_playback_ui_update_timer_->stop();
    timeline_values_update();
}

void script_page::timeline_stop_button_pressed() { timeline_stop_playing(); }

void script_page::timeline_stop_playing()
{
    if (!timeline_playing_) {
        return;
    }
    timeline_playback_timer_.stop();
    timeline_playback_ui_update_timer_->stop();
    if (audio_playback_) {
        audio_playback_->destroy();
        audio_playback_.reset();
    }
    timeline_marker_place(original_timeline_marker_position_);
    timeline_values_update();
    timeline_playing_ = false;
    timeline_placement_surface_->allow_interaction();
}

void script_page::timeline_playback_ui_update_tick()
{
    if (destroyed_) {
        return;
    }
    const double now = timeline_playback_timer_.time_get().time;
    timeline_marker_place(now);
    if (auto* v = view()) {
        v->set_text("timeline_cursor", time_line_time_text(now));
    }
}

}  // namespace Skorvan
