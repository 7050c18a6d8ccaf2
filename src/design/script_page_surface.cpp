// What the timeline and the site plan report to the page. Each callback first tells which
// surface calls: another surface (a printed site plan) gets false and empty lists.
//
// The end of a timeline drag writes the model: a sequence's cues move by the distance its bar
// moved; a pause point's time followed the drag already. The unsaved-changes flag is set only
// when a cue time, a pause time or the audio cue-in really changed, so the marker alone, or a
// drag put back, leaves it alone.

#include "design/script_page.h"

#include "design/sequence_form.h"
#include "model/show_time_text.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <limits>
#include <string>

namespace Skorvan {

using PlacementSurface::placement_item;
using PlacementSurface::placement_item_utils;
using PlacementSurface::placement_surface;

namespace {

bool is_kind(const placement_item& item, PlacementSurface::placement_item_type kind)
{
    return placement_item_utils::get_type(item) == kind;
}

// A pause point or the waveform that a drag left elsewhere than it began.
bool moved_time(const placement_item& item)
{
    return (is_kind(item, PlacementSurface::placement_item_type_pause_point) ||
            is_kind(item, PlacementSurface::placement_item_type_audio_waveform)) &&
           item.left_get() != item.pre_move_left();
}

}  // namespace

void script_page::movement_started(placement_surface&, const item_list&) {}

void script_page::movement_moving(placement_surface& s, const item_list& items)
{
    if (!destroyed_ && &s == timeline_placement_surface_.get()) {
        timeline_handle_moving_items(items);
    }
}

void script_page::timeline_handle_moving_items(const item_list& items)
{
    if (destroyed_) {
        return;
    }
    auto* v = view();
    for (const auto& item : items) {
        if (is_kind(*item, PlacementSurface::placement_item_type_marker)) {
            if (v != nullptr) {
                v->set_text("timeline_marker_time", DataModels::time_line_time_text(item->left_get()));
            }
        } else if (is_kind(*item, PlacementSurface::placement_item_type_audio_waveform)) {
            if (v != nullptr) {
                v->set_text("audio_cue_in_text", DataModels::time_line_time_text(item->left_get()));
            }
        } else if (is_kind(*item, PlacementSurface::placement_item_type_pause_point)) {
            const auto& seq = static_cast<const PlacementSurface::pause_point_placement_item&>(*item).assoc_seq();
            if (seq) {
                seq->set_positions_initial_time(item->left_get());
            }
        }
    }
    coverage_redraw();
}

void script_page::movement_ended(placement_surface& s, const item_list& items, double dx, double dy)
{
    if (destroyed_) {
        return;
    }
    // The site plan's items moved themselves; a drag put back by Escape ends at 0, 0.
    if (&s == site_plan_placement_surface_.get()) {
        if (dx != 0.0 || dy != 0.0) {
            changes_made_ = true;
        }
        return;
    }
    if (&s != timeline_placement_surface_.get()) {
        return;
    }
    bool changed = false;
    for (const auto& item : items) {
        changed = moved_time(*item) || changed;
    }
    if (dx != 0.0 || dy != 0.0) {
        const refresh_deferral cues_deferred = script_cue_list_view_.defer_refresh();
        const refresh_deferral positions_deferred = material_position_list_view_.defer_refresh();
        for (const auto& item : items) {
            if (!is_kind(*item, PlacementSurface::placement_item_type_sequence)) {
                continue;
            }
            const auto& seq = static_cast<const PlacementSurface::sequence_placement_item&>(*item).assoc_seq();
            if (!seq) {
                continue;
            }
            const double delta = item->left_get() - seq->positions_initial_time();
            if (delta == 0.0) {
                continue;
            }
            for (const auto& c : seq->generated_cues()) {
                c->set_cue_time(c->cue_time() + delta);
            }
            seq->set_positions_initial_time(seq->positions_initial_time() + delta);
            changed = true;
        }
    }
    if (changed) {
        changes_made_ = true;
    }
    timeline_values_update();
}

// A click on empty timeline adds a sequence made from the editor's form, numbered next and
// starting at the click, or during playback at the moment being played. An invalid form still
// takes the number and the time, and shows its marks.
void script_page::mouse_clicked(placement_surface& s, double x, double)
{
    auto* v = view();
    if (v == nullptr || &s != timeline_placement_surface_.get()) {
        return;
    }
    v->set_text(sequence_form_elements::number, std::to_string(sequence_next_));
    ++sequence_next_;
    const double t = timeline_playing_ ? timeline_playback_timer_.time_get().time : x;
    const std::string time_text = DataModels::time_line_time_text(t);
    for (const auto box : {"sequence_positions_initial_time_textbox", "sequence_positions_pause_point_time_textbox",
                           "sequence_positions_cue_time_textbox"}) {
        v->set_text(box, time_text);
    }
    auto result = sequence_validate();
    if (!result || !sequence_place(*result, nullptr, std::numeric_limits<double>::quiet_NaN())) {
        return;
    }
    coverage_redraw();
    timeline_values_update();
}

void script_page::mouse_position(placement_surface& s, double x, double y)
{
    if (destroyed_) {
        return;
    }
    if (&s == timeline_placement_surface_.get()) {
        if (timeline_playing_) {
            return;
        }
        timeline_cursor_position_ = x;
        if (auto* v = view()) {
            v->set_text("timeline_cursor", DataModels::time_line_time_text(x));
        }
    } else if (&s == site_plan_placement_surface_.get()) {
        site_plan_position_left_ = x;
        site_plan_position_top_ = y;
    }
}

// A cue, a sequence bar or a pause point loads its sequence into the editor; the marker and the
// waveform have none.
void script_page::item_clicked(placement_surface& s, const std::shared_ptr<placement_item>& item)
{
    if (destroyed_ || !item || &s != timeline_placement_surface_.get()) {
        return;
    }
    std::shared_ptr<DataModels::sequence> seq;
    if (is_kind(*item, PlacementSurface::placement_item_type_cue)) {
        const auto& c = static_cast<const PlacementSurface::cue_placement_item&>(*item).assoc_cue();
        seq = c ? c->sequence() : nullptr;
    } else if (is_kind(*item, PlacementSurface::placement_item_type_sequence)) {
        seq = static_cast<const PlacementSurface::sequence_placement_item&>(*item).assoc_seq();
    } else if (is_kind(*item, PlacementSurface::placement_item_type_pause_point)) {
        seq = static_cast<const PlacementSurface::pause_point_placement_item&>(*item).assoc_seq();
    }
    if (seq) {
        sequence_editor_fill_from_sequence(seq);
    }
}

bool script_page::zoom(placement_surface& s, double direction)
{
    if (destroyed_ || &s != timeline_placement_surface_.get()) {
        return false;
    }
    timeline_handle_zoom(direction, timeline_cursor_position_);
    return true;
}

// The hidden kind cannot be caught by a rubber band.
script_page::item_types script_page::get_unselectable_types(placement_surface& s)
{
    if (&s == timeline_placement_surface_.get()) {
        const auto* v = view();
        const bool cue_view = v != nullptr && v->is_checked("timeline_view_as_toggle_button");
        return {cue_view ? PlacementSurface::placement_item_type_sequence : PlacementSurface::placement_item_type_cue};
    }
    return &s == site_plan_placement_surface_.get() ? site_plan_unselectable_types_ : item_types{};
}

script_page::item_types script_page::auto_position_ignore_types(placement_surface& s)
{
    return &s == timeline_placement_surface_.get() ? timeline_auto_position_ignore_types_ : item_types{};
}

}  // namespace Skorvan
