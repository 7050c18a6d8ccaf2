// The fire-file export: the file the firing page loads, built from what the page shows and
// written on the background pool. Nothing of the script changes and it is not marked changed.

#include "design/script_page.h"

#include "design/script_page_file_work_guard.h"
#include "design/fire_file_export.h"
#include "design/show_date_time.h"
#include "model/fire_file_utils.h"
#include "platform/content_dialog_service.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"

#include <utility>

namespace Skorvan {

void script_page::save_firing_file_button_pressed()
{
    static_cast<void>(save_firing_file());
}

void script_page::firing_file_progress_show(bool active)
{
    if (auto* v = view()) {
        v->set_visible("firing_file_save_progress", active);
    }
}

// Clears the page's error marks and marks a title unfit for a file name; true when it is fit.
bool script_page::title_check_for_file()
{
    clear_errors();
    auto* v = view();
    if (v == nullptr) {
        return false;
    }
    const bool fit = script_title_valid(v->text("script_title_text_block"));
    v->set_visible("script_title_err_image", !fit);
    return fit;
}

callback_awaiter<content_dialog_result> script_page::title_refused_dialog()
{
    return services_.pages.dialogs.show_async(make_dismiss_dialog("File save error.", "Script must have a title"));
}

std::optional<DataModels::fire_file> script_page::fire_file_from_page() const
{
    auto* v = view();
    if (v == nullptr) {
        return std::nullopt;
    }
    fire_file_export_inputs in;
    in.title = v->text("script_title_text_block");
    in.client = v->text("client_text_block");
    in.location = v->text("location_text_block");
    in.show_date_time = show_date_time_text({v->text("show_date_picker"), v->text("show_time_picker")});
    in.firing_pulse = firing_pulse_->time();
    in.ff_id = ff_id_;
    in.cues = script_cue_list_.items();
    in.current_connections = script_wiring_.current_connections.items();
    in.sequences = sequences_list_;
    if (timeline_waveform_ && waveform_placement_item_) {
        in.audio = timeline_waveform_.get();
        in.audio_cue_in = waveform_placement_item_->left_get();
    }
    in.material_safety_groups = material_safety_group_defaults_.items();
    in.position_safety_groups = position_script_safety_groups_.items();
    return fire_file_build(in);
}

// Every await is followed by a liveness check: the page may be destroyed while a dialog, the
// picker or the write is outstanding, and then nothing more is shown.
completion<void> script_page::save_firing_file()
{
    if (destroyed_ || file_work_running_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const file_work_guard running(*this, alive);
    if (!title_check_for_file()) {
        auto telling = title_refused_dialog();
        co_await telling;
        co_return;
    }
    firing_file_progress_show(true);
    auto built = fire_file_from_page();
    if (!built) {
        firing_file_progress_show(false);
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog("Error.", "Wiring up does not match the script cues."));
        co_await telling;
        co_return;
    }
    save_file_request request;
    request.suggested_file_name = built->title.value_or("");
    request.file_type_choices = {file_type_choice{"Skorvan Fire files", {".skf"}}};
    request.start_location = picker_start_location::documents_library;
    auto picking = services_.pages.pickers.pick_save_file_async(std::move(request));
    const picked_path file = co_await picking;
    if (alive.expired()) {
        co_return;
    }
    if (!file) {
        firing_file_progress_show(false);
        co_return;
    }
    auto writing = run_on<std::int32_t>(services_.background, [ff = std::move(*built), file = *file] {
        return DataModels::fire_file_utils::save_fire_file(ff, file);
    });
    const std::int32_t written = co_await writing.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    firing_file_progress_show(false);
    if (written != 0) {
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog("File save error.", "File could not be saved"));
        co_await telling;
    }
}

}  // namespace Skorvan
