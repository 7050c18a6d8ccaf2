/*
 * Carries a script page from loaded, through turns of being active and inactive, to its
 * destruction, and handles the title check and the question before closing. Going inactive holds
 * back the grids' refreshes and unregisters printing; becoming active releases those refreshes and
 * registers a new print helper. Destruction expires `alive_`, which suspended coroutines test when
 * they resume, and sets `destroyed_`, which turns later calls of the entry points here into
 * no-ops.
 */
#include "design/script_page.h"

#include "platform/content_dialog_service.h"
#include "platform/print_manager.h"
#include "platform/ui_dispatcher.h"

#include <algorithm>
#include <utility>

namespace Skorvan {

// The array size has to match the list: a larger number would compile and leave empty names that
// set_print_buttons_visible() passes to the view.
const std::array<std::string_view, 13> script_page::print_buttons{
    "wiring_report_button",          "wiring_labels_button",
    "material_position_report_button", "material_position_labels_button",
    "firing_units_report_button",    "firing_unit_labels_button",
    "pick_list_report_button",       "mortar_pick_list_report_button",
    "position_labels_button",        "classification_weights_report_button",
    "obsolete_wiring_report_button", "print_cues_list_button",
    "site_plan_print_button",
};

// A mark missing from this list is not hidden by clear_errors() and would stay visible after the
// page loads or a title check starts.
const std::array<std::string_view, 39> script_page::error_marks{
    "script_title_err_image",
    "location_err_image",
    "client_err_image",
    "safety_group_number_err_image",
    "safety_group_name_err_image",
    "sequence_number_err_image",
    "sequence_positions_steps_err_image",
    "sequence_positions_initial_time_err_image",
    "sequence_positions_time_step_err_image",
    "sequence_positions_time_step_accel_err_image",
    "sequence_positions_initial_angle_err_image",
    "sequence_positions_angle_step_err_image",
    "sequence_positions_angle_step_accel_err_image",
    "sequence_positions_material_count_err_image",
    "sequence_positions_material_offset_err_image",
    "sequence_positions_material_step_err_image",
    "sequence_position_steps_err_image",
    "sequence_position_time_step_err_image",
    "sequence_position_time_step_accel_err_image",
    "sequence_position_angle_step_err_image",
    "sequence_position_angle_step_accel_err_image",
    "sequence_position_material_duplicate_err_image",
    "sequence_material_err_image",
    "sequence_positions_err_image",
    "script_position_name_err_image",
    "script_position_wiring_group_err_image",
    "script_position_height_err_image",
    "sequence_positions_pause_point_time_err_image",
    "sequence_positions_cue_position_err_image",
    "sequence_positions_cue_part_number_err_image",
    "sequence_positions_cue_time_err_image",
    "sequence_positions_cue_angle_err_image",
    "sequence_positions_cue_description_err_image",
    "sequence_positions_cue_duration_err_image",
    "sequence_positions_cue_lift_time_err_image",
    "sequence_positions_cue_mortar_count_err_image",
    "sequence_positions_cue_calibre_err_image",
    "sequence_positions_cue_type_err_image",
    "sequence_positions_cue_classification_err_image",
};

namespace {

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 letters, don't turn negative and
// count as control characters. A tab (0x09) is refused, while 0xC3 passes.
bool forbidden_in_file_names(unsigned char c)
{
    constexpr std::string_view forbidden = "\"<>|:*?\\/";
    return c < 0x20 || forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// An empty title is unfit, because none_of alone would accept it. "Show 1/2" fails on the slash;
// "Show 1-2" passes.
bool script_page::script_title_valid(std::string_view title)
{
    return !title.empty() && std::none_of(title.begin(), title.end(), [](char c) {
        return forbidden_in_file_names(static_cast<unsigned char>(c));
    });
}

void script_page::page_is_loaded()
{
    if (destroyed_) {
        return;
    }
    page_loaded_ = true;
    clear_errors();
    igniter_used_radio_buttons_set();
    timeline_values_update();
}

void script_page::clear_errors()
{
    if (auto* v = view()) {
        for (const auto mark : error_marks) {
            v->set_visible(mark, false);
        }
    }
}

void script_page::script_title_text_block_changed(const std::string& text)
{
    if (destroyed_) {
        return;
    }
    const bool valid = script_title_valid(text);
    if (auto* v = view()) {
        v->set_visible("script_title_err_image", !valid);
    }
    // An unfit text only shows the mark: `title_` and the listeners keep the last valid title
    // while the user is still typing.
    if (!valid) {
        return;
    }
    title_ = text;
    events_.script_event_change_title(*this, title_);
}

// Which field was edited makes no difference; any edit makes close_script_pressed() ask first.
void script_page::script_header_edited(std::string_view)
{
    if (!destroyed_) {
        changes_made_ = true;
    }
}

completion<void> script_page::close_script_pressed()
{
    if (destroyed_) {
        co_return;
    }
    if (changes_made_) {
        // Taken before the await, because the page's members can't be touched afterwards until
        // this shows that the page still exists.
        const std::weak_ptr<bool> alive = alive_;
        // Made before the co_await: GCC 12 destroys a capturing lambda twice inside one.
        auto asking = services_.pages.dialogs.show_async(make_question_dialog(
            "Changes made", "Abandon changes and close script?", "Abandon changes and close", "Cancel close"));
        const content_dialog_result choice = co_await asking;
        // Expiry is tested first. Any answer but the primary one, including a dismissed dialog,
        // leaves the script open.
        if (alive.expired() || choice != content_dialog_result::primary) {
            co_return;
        }
    }
    events_.script_event_close(*this);
}

void script_page::becomes_active()
{
    if (destroyed_) {
        return;
    }
    dbg_log_.log("Script: " + title_ + " BECOMES ACTIVE");
    // Released ahead of the printing check, so the grids catch up even where printing is
    // unsupported and the method returns early.
    for (auto& deferral : view_deferrals_) {
        deferral.release();
    }
    if (!printing_supported()) {
        set_print_buttons_visible(false);
        return;
    }
    set_print_buttons_visible(true);
    if (auto* v = view()) {
        // The old helper is unregistered first, since the assignment below constructs the new
        // helper before it destroys the old one.
        unregister_printing();
        print_help_ = std::make_unique<print_helper>(dbg_log_, v->printing_canvas(), *this, *services_.pages.printing);
        print_help_->register_for_printing();
    }
}

void script_page::becomes_inactive()
{
    if (destroyed_) {
        return;
    }
    dbg_log_.log("Script: " + title_ + " BECOMES INACTIVE");
    unregister_printing();
    timeline_stop_playing();
    const auto views = deferred_views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        // Slot i holds the deferral of view i, so deferred_views() must keep its order and not
        // outgrow `view_deferrals_`. A slot still active is kept, so a second call without an
        // activation between doesn't defer again.
        if (!view_deferrals_[i].active()) {
            view_deferrals_[i] = views[i]->defer_refresh();
        }
    }
}

// Leaves the shared objects (materials database, safety-group defaults, settings, clipboard) as
// they are; only what belongs to this script goes.
void script_page::destroy()
{
    if (destroyed_) {
        return;
    }
    dbg_log_.log("Script: " + title_ + " DESTROY");
    // Expired before the teardown, so that a coroutine resuming later finds its weak pointer dead
    // and returns without using the page.
    alive_.reset();
    unregister_printing();
    print_help_.reset();
    timeline_stop_playing();
    remove_audio_waveform();
    timeline_playback_ui_update_timer_->stop();
    picking_update_timer_->stop();
    visualiser_stop();
    // The lists are emptied silently: nobody looks at this page again.
    for (auto& deferral : view_deferrals_) {
        deferral.release();
    }
    // Views and hooks go before the lists are cleared, so that the clearing doesn't reach them.
    detach_views();
    destroyed_ = true;
    positions_list_.clear();
    sequences_list_.clear();
    pause_point_sequences_list_.clear();
    sequence_materials_list_.clear();
    sequence_positions_list_.clear();
    script_cue_list_.clear();
    site_plan_placement_items_.clear();
    script_wiring_.reset_wiring();
    pick_list_.clear();
    mortar_pick_list_.clear();
    trajectory_results_.clear();
    destroy_surfaces();
}

void script_page::detach_views()
{
    for (collection_view_base* shown : deferred_views()) {
        shown->detach();
    }
    classification_weights_view_.detach();
    script_cue_list_hook_.reset();
    cue_count_hook_.reset();
}

// A missing printing service counts as unsupported; becomes_active() relies on this before it
// dereferences the pointer.
bool script_page::printing_supported() const
{
    return services_.pages.printing != nullptr && services_.pages.printing->is_supported();
}

void script_page::set_print_buttons_visible(bool visible)
{
    if (auto* v = view()) {
        for (const auto button : print_buttons) {
            v->set_visible(button, visible);
        }
    }
}

// The helper itself stays until becomes_active() replaces it or destroy() drops it. Going inactive
// and then active calls unregister() twice on the same helper, so that call has to tolerate
// repetition.
void script_page::unregister_printing()
{
    if (print_help_) {
        print_help_->unregister();
    }
}

}  // namespace Skorvan
