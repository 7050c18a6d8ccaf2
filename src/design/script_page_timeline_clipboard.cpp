// The timeline's part of the shared clipboard: the selected sequences, pause points and show audio
// cut or copied with their times relative to the earliest, and pasted into this or another script
// at the pointer (during the preview at the clock's time).

#include "design/script_page.h"

#include "placement_surface/audio_waveform_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <algorithm>
#include <any>
#include <limits>
#include <memory>
#include <vector>

namespace Skorvan {

using PlacementSurface::placement_item;

namespace {

// The sequence a timeline item stands for: a sequence bar's or a pause point's; none otherwise.
std::shared_ptr<DataModels::sequence> sequence_of(const placement_item& item)
{
    using namespace PlacementSurface;
    switch (placement_item_utils::get_type(item)) {
    case placement_item_type_sequence:
        return static_cast<const sequence_placement_item&>(item).assoc_seq();
    case placement_item_type_pause_point:
        return static_cast<const pause_point_placement_item&>(item).assoc_seq();
    default:
        return nullptr;
    }
}

bool is_waveform(const placement_item& item)
{
    return PlacementSurface::placement_item_utils::get_type(item) == PlacementSurface::placement_item_type_audio_waveform;
}

}  // namespace

void script_page::clipboard_cut_copy_script(bool cut)
{
    if (destroyed_) {
        return;
    }
    std::vector<std::shared_ptr<placement_item>> kept;
    for (const auto& item : timeline_placement_surface_->get_selected_placement_items()) {
        if (is_waveform(*item) || sequence_of(*item)) {
            kept.push_back(item);
        }
    }
    double origin = std::numeric_limits<double>::max();
    for (const auto& item : kept) {
        origin = std::min(origin, item->left_get());
    }
    clipboard_.clear();
    const auto groups = position_safety_groups_snapshot();
    for (const auto& item : kept) {
        const double t = item->left_get() - origin;
        if (is_waveform(*item)) {
            PlacementSurface::clipboard_audio_file record;
            record.t = t;
            record.audio_file = audio_file_;
            clipboard_.emplace_back(std::move(record));
            if (cut) {
                script_audio_file_remove();
            }
            continue;
        }
        PlacementSurface::clipboard_sequence record;
        record.t = t;
        record.s = sequence_of(*item);
        record.position_safety_groups = groups;
        clipboard_.emplace_back(record);
        if (cut) {
            sequence_remove(record.s);
        }
    }
    if (cut) {
        coverage_redraw();
        timeline_values_update();
    }
}

// The records are read at paste time and left on the clipboard, so they paste again.
completion<void> script_page::clipboard_paste_script()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const std::vector<std::any> records = clipboard_;
    for (const auto& record : records) {
        if (const auto* audio = std::any_cast<PlacementSurface::clipboard_audio_file>(&record)) {
            if (audio_file_ || !audio->audio_file) {
                continue;
            }
            auto loading = load_audio(*audio->audio_file, timeline_cursor_position_ + audio->t, 0.0);
            co_await loading.resume_on(services_.pages.dispatcher);
            if (alive.expired()) {
                co_return;
            }
        } else if (const auto* copied = std::any_cast<PlacementSurface::clipboard_sequence>(&record)) {
            const double now = timeline_playing_ ? timeline_playback_timer_.time_get().time : timeline_cursor_position_;
            sequence_copy(*copied, now + copied->t);
        }
    }
    coverage_redraw();
    timeline_values_update();
}

}  // namespace Skorvan
