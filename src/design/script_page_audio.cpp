// The show audio on the timeline: choosing a file, decoding it off the UI thread, showing it as
// a waveform item, letting it be dragged, and removing it.
//
// A load decodes first and changes nothing until the decode succeeded: a file that cannot be read
// leaves the old track, its file and the unsaved-changes flag as they were. Each load takes a new
// generation; a newer load, a removal and the page's end move it on, so an overtaken decode is
// dropped when it comes back.

#include "design/script_page.h"

#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"
#include "platform/ui_dispatcher.h"

#include <utility>

namespace Skorvan {

namespace {

constexpr std::string_view file_open_error = "File open error.";

open_file_request audio_file_request()
{
    open_file_request request;
    request.file_type_filter = {".m4a", ".mp3", ".wav", ".wma"};
    request.start_location = picker_start_location::documents_library;
    return request;
}

}  // namespace

completion<std::int32_t> script_page::load_audio(std::filesystem::path file, double cue_in, double top)
{
    if (destroyed_) {
        co_return -1;
    }
    const std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = ++audio_load_generation_;
    if (auto* v = view()) {
        v->set_visible("audio_load_progress", true);
    }
    auto waveform = std::make_shared<audio_waveform>(dbg_log_);
    // Made before the co_await: GCC 12 destroys a capturing lambda twice inside one.
    auto decoding = run_on<std::int32_t>(services_.background, [waveform, file] { return waveform->load_waveform(file); });
    std::int32_t result = -1;
    try {
        result = co_await decoding.resume_on(services_.pages.dispatcher);
    } catch (const std::exception& error) {
        dbg_log_.log(std::string("Script: audio decode failed: ") + error.what());
    }
    if (alive.expired() || generation != audio_load_generation_) {
        co_return -1;
    }
    if (auto* v = view()) {
        v->set_visible("audio_load_progress", false);
    }
    if (result != 0) {
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog(std::string(file_open_error), "Unable to read audio"));
        co_await telling;
        co_return -1;
    }
    // The preview plays the old samples: it stops before they go.
    timeline_stop_playing();
    remove_audio_waveform();
    timeline_waveform_ = std::move(waveform);
    waveform_placement_item_ = timeline_placement_surface_->get_placement_item<PlacementSurface::audio_waveform_placement_item>();
    waveform_placement_item_->set_user_visibility(PlacementSurface::visibility::visible);
    audio_waveform_item_activate(cue_in, top);
    audio_file_ = std::move(file);
    changes_made_ = true;
    co_return 0;
}

void script_page::audio_waveform_item_activate(double left, double top)
{
    const auto* v = view();
    const bool draggable = v != nullptr && v->is_checked("timeline_audio_interaction_allowed_toggle_button");
    waveform_placement_item_->activate(left, top, timeline_visible_height_, "", PlacementSurface::placement_item_z_order::audio_waveform,
                                       draggable, timeline_waveform_);
}

void script_page::remove_audio_waveform()
{
    if (!timeline_waveform_) {
        return;
    }
    timeline_waveform_.reset();
    timeline_item_return(waveform_placement_item_);
    waveform_placement_item_.reset();
    audio_file_.reset();
}

void script_page::audio_load_cancel()
{
    ++audio_load_generation_;
    if (auto* v = view()) {
        v->set_visible("audio_load_progress", false);
    }
}

completion<std::optional<std::filesystem::path>> script_page::audio_file_choose()
{
    if (destroyed_) {
        co_return std::nullopt;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto picking = services_.pages.pickers.pick_open_file_async(audio_file_request());
    picked_path picked = co_await picking;
    if (alive.expired()) {
        co_return std::nullopt;
    }
    if (!picked) {
        auto telling = services_.pages.dialogs.show_async(
            make_dismiss_dialog(std::string(file_open_error), "No file selected or could not be opened"));
        co_await telling;
        co_return std::nullopt;
    }
    co_return picked;
}

completion<void> script_page::audio_file_choose_and_load()
{
    const std::weak_ptr<bool> alive = alive_;
    auto choosing = audio_file_choose();
    const auto file = co_await choosing.resume_on(services_.pages.dispatcher);
    if (alive.expired() || !file) {
        co_return;
    }
    // The picker closed the flyout the command sits in.
    if (auto* v = view()) {
        v->open_flyout("script_configure_button");
    }
    auto loading = load_audio(*file, timeline_marker_position_item_->left_get(), 0.0);
    co_await loading.resume_on(services_.pages.dispatcher);
    if (!alive.expired()) {
        timeline_values_update();
    }
}

void script_page::audio_file_choose_pressed() { audio_file_choose_and_load(); }

void script_page::script_audio_file_remove()
{
    if (destroyed_) {
        return;
    }
    changes_made_ = true;
    audio_load_cancel();
    timeline_stop_playing();
    remove_audio_waveform();
    timeline_values_update();
}

void script_page::audio_file_remove_pressed() { script_audio_file_remove(); }

// The item is put back in place with the new permission, unselected.
void script_page::timeline_audio_interaction_allowed_toggle_button_pressed()
{
    if (destroyed_ || !waveform_placement_item_ || !timeline_waveform_) {
        return;
    }
    const double left = waveform_placement_item_->left_get();
    const double top = waveform_placement_item_->top_get();
    waveform_placement_item_->deactivate();
    audio_waveform_item_activate(left, top);
    timeline_placement_surface_->unselect_item(*waveform_placement_item_);
}

}  // namespace Skorvan
