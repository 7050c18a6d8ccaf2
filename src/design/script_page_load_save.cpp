// Saving the script: the materials database first (scripts name materials by guid), the title
// check, the record the page's state makes, the save picker and the write, which runs on the
// background pool over a record built first.

#include "design/script_page.h"

#include "design/script_page_file_work_guard.h"
#include "design/show_date_time.h"
#include "model/material_file_utils.h"
#include "model/script_utils.h"
#include "placement_surface/site_plan_records.h"
#include "platform/content_dialog_service.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"

#include <utility>

namespace Skorvan {

namespace {

std::optional<std::string> text_or_none(std::string text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

}  // namespace

void script_page::save_script_pressed()
{
    static_cast<void>(save_script());
}

const std::array<std::string_view, 3> script_page::file_work_buttons{"save_script", "save_firing_file_button",
                                                                     "save_timecode_file_button"};

void script_page::file_work_buttons_enable(bool enabled)
{
    if (auto* v = view()) {
        for (const auto button : file_work_buttons) {
            v->set_enabled(button, enabled);
        }
    }
}

// Every await is followed by a liveness check: the scripts list may have destroyed the page
// while a dialog, the picker or the write was outstanding.
completion<void> script_page::save_script()
{
    if (destroyed_ || file_work_running_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const file_work_guard running(*this, alive);
    if (material_.save_needed) {
        auto request = make_question_dialog(
            "Changes made", "Changes to the Material Database must be saved before proceeding.", "Save", "Cancel");
        // Saving the database is what the user came to do.
        request.default_button = content_dialog_button::primary;
        auto asking = services_.pages.dialogs.show_async(std::move(request));
        const content_dialog_result choice = co_await asking;
        if (alive.expired() || choice != content_dialog_result::primary) {
            co_return;
        }
        if (DataModels::material_file_utils::save_materials(material_.material_items) != 0) {
            auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog("Save error", "Unable to save the materials."));
            co_await telling;
            co_return;
        }
        material_.save_needed = false;
    }
    if (!title_check_for_file()) {
        auto telling = title_refused_dialog();
        co_await telling;
        co_return;
    }
    if (!load_losses_.empty()) {
        auto asking = services_.pages.dialogs.show_async(load_losses_question());
        if (co_await asking != content_dialog_result::primary || alive.expired()) {
            co_return;
        }
        // Asked once: later saves drop nothing more.
        load_losses_ = {};
    }
    DataModels::script record = script_record();

    save_file_request request;
    request.suggested_file_name = title_;
    request.file_type_choices = {file_type_choice{"Skorvan Script files", {".sks"}}};
    request.start_location = picker_start_location::documents_library;
    auto picking = services_.pages.pickers.pick_save_file_async(std::move(request));
    const picked_path file = co_await picking;
    if (alive.expired() || !file) {
        co_return;
    }
    auto writing = run_on<std::int32_t>(services_.background, [record = std::move(record), file = *file] {
        return DataModels::script_utils::save_script(record, file);
    });
    const std::int32_t written = co_await writing.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    if (written != 0) {
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog("File save error.", "File could not be saved"));
        co_await telling;
        co_return;
    }
    changes_made_ = false;
}

content_dialog_request script_page::load_losses_question() const
{
    return make_question_dialog("Script not fully restored.",
                                "Saving drops what could not be restored: " + load_losses_.summary() + ".",
                                "Save anyway", "Cancel");
}

// The record in the stored order of its table; storing the title also names the page in the
// scripts list, which stays so even when the save is then cancelled.
DataModels::script script_page::script_record()
{
    DataModels::script record;
    auto* v = view();
    if (v == nullptr) {
        return record;
    }
    title_ = v->text("script_title_text_block");
    events_.script_event_change_title(*this, title_);
    record.title = title_;
    record.client = text_or_none(v->text("client_text_block"));
    record.location = text_or_none(v->text("location_text_block"));
    record.ff_id = ff_id_;
    if (site_plan_placement_surface_) {
        record.site_plan_width = site_plan_placement_surface_->width_get();
        record.site_plan_length = site_plan_placement_surface_->height_get();
    }
    record.show_date_time = show_date_time_text({v->text("show_date_picker"), v->text("show_time_picker")});
    if (waveform_placement_item_ && audio_file_) {
        record.audio_cue_in = waveform_placement_item_->left_get();
        record.audio_cue_top = waveform_placement_item_->top_get();
    }
    if (audio_file_) {
        record.audio_file = audio_file_->string();
    }
    if (timeline_marker_position_item_) {
        record.timeline_marker_position = timeline_marker_position_item_->left_get();
    }
    record.using_descriptive_angles = v->is_checked("wiring_descriptive_angles_checkbox");
    record.adaptive_firing = v->is_checked("adaptive_firing_checkbox");
    record.firing_pulse = firing_pulse_->time();
    for (const auto& group : position_script_safety_groups_) {
        record.position_safety_groups.emplace_back(*group);
    }
    for (const auto& p : positions_list_) {
        record.positions.emplace_back(*p);
    }
    for (const auto& s : sequences_list_) {
        record.sequences.emplace_back(*s);
    }
    for (const auto& connection : script_wiring_.current_connections) {
        record.wiring_connections.emplace_back(*connection);
    }
    // Trajectory zones are drawn again on demand; the file never holds them.
    for (const auto& item : site_plan_placement_items_) {
        if (PlacementSurface::placement_item_utils::get_type(*item) != PlacementSurface::placement_item_type_trajectory_zone) {
            record.site_plan_items.push_back(PlacementSurface::placement_item_state_from(*item));
        }
    }
    return record;
}

}  // namespace Skorvan
