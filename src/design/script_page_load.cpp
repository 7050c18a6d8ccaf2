// Restoring a script file into a page just built: the header, the show audio, the marker, the
// settings, the safety groups, the positions, the sequences with their cues, the wiring plan and
// the site plan, in that order.
//
// A load keeps what it can. A sequence that cannot be rebuilt is left out alone: the sequences
// after it and the wiring plan are still restored. Everything left out (sequences, site-plan
// items, an audio file not chosen again, a show date that does not read) is listed in one dialog
// at the end, and the first save asks before it drops them for good. The grids stay quiet until
// the end and then rebuild once each. Every await is followed by a liveness check: the scripts
// list may destroy the page while a dialog, a picker or a file is outstanding.

#include "design/script_page.h"

#include "placement_surface/image_placement_item_setup_dialog.h"
#include "design/script_page_file_work_guard.h"
#include "design/show_date_time.h"
#include "model/merge_cultures.h"
#include "model/number_formatter.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/site_plan_records.h"
#include "platform/callback_awaiter.h"
#include "platform/content_dialog_service.h"
#include "platform/picture_reader.h"

#include <cmath>
#include <fstream>
#include <utility>

namespace Skorvan {

using DataModels::script;

namespace {

bool file_opens(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    const std::ifstream in(file, std::ios::binary);
    return in.good();
}

// A site of no or unreadable size would leave the plan without a scale.
bool usable_site_size(double metres) { return std::isfinite(metres) && metres > 0.0; }

}  // namespace

completion<void> script_page::load_script(DataModels::script_file file)
{
    if (destroyed_ || !file.script_content || file_work_running_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const file_work_guard running(*this, alive);
    std::vector<refresh_deferral> quiet;
    for (collection_view_base* shown : deferred_views()) {
        quiet.push_back(shown->defer_refresh());
    }
    const auto stored = std::make_shared<const script>(std::move(*file.script_content));
    load_header(*stored, file.file_version);
    auto audio = load_show_audio(stored);
    co_await audio.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    load_script_settings(*stored);
    load_position_safety_groups(*stored);
    load_positions(*stored);
    load_sequences_and_wiring(*stored);
    auto site_plan = load_site_plan(stored);
    co_await site_plan.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    timeline_values_update();
    coverage_redraw();
    quiet.clear();
    if (!load_losses_.empty()) {
        auto reporting = load_losses_report();
        co_await reporting.resume_on(services_.pages.dispatcher);
    }
}

// Title, client, location, show date and time, fire-file id.
void script_page::load_header(const script& s, std::int32_t file_version)
{
    const std::string title = s.title.value_or(std::string());
    if (auto* v = view()) {
        v->set_text("script_title_text_block", title);
        v->set_text("client_text_block", s.client.value_or(std::string()));
        v->set_text("location_text_block", s.location.value_or(std::string()));
    }
    title_ = title;
    events_.script_event_change_title(*this, title_);
    load_show_date_time(s.show_date_time);
    if (file_version >= 2) {
        ff_id_ = s.ff_id;
        if (auto* v = view()) {
            v->set_text("ff_id_text_block", std::to_string(ff_id_));
        }
    } else {
        // An older file has no id: the random one stays, and saving stores it.
        changes_made_ = true;
    }
}

// A text that reads neither way leaves the pickers as they are.
void script_page::load_show_date_time(const std::optional<std::string>& stored)
{
    if (!stored || stored->empty()) {
        return;
    }
    const auto culture = DataModels::merge_cultures::lookup()->current();
    const auto fields = show_date_time_read(*stored, culture->conventions());
    if (!fields) {
        load_losses_.show_date_time_unread(*stored);
        return;
    }
    if (auto* v = view()) {
        v->set_text("show_date_picker", fields->date);
        v->set_text("show_time_picker", fields->time);
    }
}

// A stored file that no longer opens is asked for again; none chosen leaves the script silent.
completion<void> script_page::load_show_audio(stored_script s)
{
    audio_file_.reset();
    if (!s->audio_file) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    std::optional<std::filesystem::path> file = std::filesystem::path(*s->audio_file);
    if (!file_opens(*file)) {
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog(
            "Audio file load error.", "Audio file could not be loaded.\nAttempting to load:\n" + *s->audio_file));
        co_await telling;
        if (alive.expired()) {
            co_return;
        }
        auto choosing = audio_file_choose();
        file = co_await choosing.resume_on(services_.pages.dispatcher);
        if (alive.expired()) {
            co_return;
        }
        if (!file) {
            load_losses_.audio_file_lost(*s->audio_file);
            co_return;
        }
    }
    auto loading = load_audio(*file, s->audio_cue_in, s->audio_cue_top);
    co_await loading.resume_on(services_.pages.dispatcher);
}

// The marker, the angles' form, the firing pulse with its igniter, adaptive firing.
void script_page::load_script_settings(const script& s)
{
    timeline_marker_place(s.timeline_marker_position);
    firing_pulse_->set_time(s.firing_pulse);
    if (auto* v = view()) {
        v->set_checked("wiring_descriptive_angles_checkbox", s.using_descriptive_angles);
        igniter_used_ignore_events_ = true;
        v->set_text("firing_pulse_textbox", DataModels::general_number_text(firing_pulse_->time()));
        igniter_used_ignore_events_ = false;
        igniter_used_radio_buttons_set();
        v->set_checked("adaptive_firing_checkbox", s.adaptive_firing);
    }
}

// The stored list holds one entry per group number, at that index; a default with no stored entry
// (a list written short elsewhere) follows its default's name.
void script_page::load_position_safety_groups(const script& s)
{
    if (s.position_safety_groups.empty()) {
        return;
    }
    position_script_safety_groups_.clear();
    for (const auto& group : position_safety_group_defaults_) {
        const auto number = group->group_number();
        const bool stored = number >= 0 && static_cast<std::size_t>(number) < s.position_safety_groups.size();
        std::string name = stored ? s.position_safety_groups[static_cast<std::size_t>(number)].group_name : std::string();
        position_script_safety_groups_.add(std::make_shared<DataModels::position_safety_group_item>(group, std::move(name)));
    }
}

void script_page::load_positions(const script& s)
{
    for (const auto& stored : s.positions) {
        positions_list_.add(std::make_shared<DataModels::position>(stored));
    }
}

void script_page::load_sequences_and_wiring(const script& s)
{
    for (const auto& stored : s.sequences) {
        try {
            load_sequence(stored);
        } catch (const std::exception& error) {
            dbg_log_.log("Script: sequence " + std::to_string(stored.sequence_number) + " not restored: " + error.what());
            load_losses_.sequence_skipped(stored.sequence_number, error.what());
        }
    }
    wiring_restore(s.wiring_connections, s.using_descriptive_angles);
}

// Builds the sequence and its cues before anything of the script changes, so a failure leaves
// no trace.
void script_page::load_sequence(const DataModels::script_sequence& stored)
{
    auto s = std::make_shared<DataModels::sequence>(material_.material_items.items(), positions_list_.items(), stored,
                                                    firing_pulse_);
    sequence_add(s, nullptr, stored.placement_item_top, &stored.cue_tops);
    if (s->sequence_number() >= sequence_next_) {
        sequence_next_ = s->sequence_number() + 1;
    }
}

// The stored site replaces the default grid; pictures are read (or chosen again) one at a time.
completion<void> script_page::load_site_plan(stored_script s)
{
    const std::weak_ptr<bool> alive = alive_;
    for (const auto& item : std::vector(site_plan_placement_items_)) {
        site_plan_remove_item(item);
    }
    const double width = usable_site_size(s->site_plan_width) ? s->site_plan_width : site_plan_size_m;
    const double length = usable_site_size(s->site_plan_length) ? s->site_plan_length : site_plan_size_m;
    site_plan_placement_surface_->set_visibility(0.0, 0.0, width, length);
    const PlacementSurface::site_plan_sources sources{positions_list_.items(), nullptr, width, length};
    for (const auto& record : s->site_plan_items) {
        if (record.type == PlacementSurface::placement_item_type_image) {
            auto picture = load_site_plan_picture(record, width, length);
            co_await picture.resume_on(services_.pages.dispatcher);
            if (alive.expired()) {
                co_return;
            }
            continue;
        }
        auto restored = PlacementSurface::activate_from_record(*site_plan_placement_surface_, record, sources);
        if (restored.status == PlacementSurface::record_activation_status::unknown_position) {
            load_losses_.site_plan_item_skipped("Position unknown: " + record.position_name.value_or(std::string()));
        } else if (restored.item) {
            site_plan_placement_items_.push_back(std::move(restored.item));
        }
    }
    site_plan_placement_surface_resize(site_plan_grid_width_);
}

// A picture in the background layer becomes the site's background, any other a picture item.
completion<void> script_page::load_site_plan_picture(PlacementSurface::placement_item_state record, double site_width,
                                                     double site_length)
{
    const std::weak_ptr<bool> alive = alive_;
    const std::string stored_path = record.image_file.value_or(std::string());
    std::optional<std::filesystem::path> file;
    std::optional<picture_properties> properties;
    if (!stored_path.empty() && services_.pictures != nullptr) {
        picture_reader& reader = *services_.pictures;
        auto reading = callback_awaiter<std::optional<picture_properties>>(
            [&reader, stored_path](auto done) { reader.read_properties(stored_path, std::move(done)); });
        properties = co_await reading;
        if (alive.expired()) {
            co_return;
        }
        if (properties) {
            file = std::filesystem::path(stored_path);
        }
    }
    if (!file) {
        auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog(
            "Image file load error.", "Site plan image file could not be loaded:\n" + stored_path));
        co_await telling;
        if (alive.expired()) {
            co_return;
        }
        auto choosing = image_placement_item_choose_image(record.left, record.top, record.width, record.height,
                                                          record.tooltip_text.value_or(std::string()), record.z_order,
                                                          record.interaction_allowed, std::nullopt);
        const auto dialog = co_await choosing.resume_on(services_.pages.dispatcher);
        if (alive.expired()) {
            co_return;
        }
        if (!dialog || !dialog->image_file) {
            load_losses_.site_plan_item_skipped("Image file not loaded: " + stored_path);
            co_return;
        }
        file = dialog->image_file;
    }
    if (record.z_order == PlacementSurface::placement_item_z_order::background) {
        if (properties) {
            // Already read to see that it opens.
            site_plan_background_image_place(*file, properties, 0.0, 0.0, site_width, site_length);
            co_return;
        }
        auto adding = site_plan_background_image_add(*file, 0.0, 0.0, site_width, site_length);
        co_await adding.resume_on(services_.pages.dispatcher);
        co_return;
    }
    site_plan_image_add(record.left, record.top, record.width, record.height, record.tooltip_text.value_or(std::string()),
                        record.z_order, record.interaction_allowed, *file);
}

completion<void> script_page::load_losses_report()
{
    auto telling = services_.pages.dialogs.show_async(
        make_dismiss_dialog(load_losses_.report_title(), load_losses_.report_text()));
    co_await telling;
}

}  // namespace Skorvan
