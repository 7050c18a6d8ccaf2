/*
 * Carries out the commands of a safety-group page on the shared list. The typed number and name
 * are kept as text, and the number is checked only when a group is saved. Saving all, importing
 * and exporting are coroutines that wait for the file pickers and message dialogs. Import renames
 * groups in memory, so the defaults file stays as it was until save all is pressed.
 */
#include "materials/safety_group_names_page.h"

#include "materials/export_file_names.h"
#include "model/number_parser.h"
#include "model/time_source.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"

#include <limits>
#include <stdexcept>

namespace Skorvan {

// Calls the view at once, so the view's error images must already exist.
template <class traits>
safety_group_names_page<traits>::safety_group_names_page(const debug_log& dbg_log, list& groups,
                                                         safety_group_page_view_interface& view,
                                                         safety_group_page_services services)
    : dbg_log_(dbg_log), groups_(groups), view_(view), services_(services)
{
    view_.set_group_number_error_visible(false);
    view_.set_group_name_error_visible(false);
}

template <class traits>
void safety_group_names_page<traits>::destroy()
{
    throw std::logic_error("a safety-group page lives as long as the design area");
}

// Keeps the stored text and the box the same, so a save right after this uses the name that is
// shown.
template <class traits>
void safety_group_names_page<traits>::write_name(const std::string& text)
{
    name_text_ = text;
    view_.set_group_name_text(text);
}

template <class traits>
void safety_group_names_page<traits>::safety_group_grid_view_selection_changed(std::optional<std::size_t> index)
{
    // No selection, an index past the end and an empty slot all leave the boxes and the error
    // images as they are.
    if (!index || *index >= groups_.size() || !groups_[*index]) {
        return;
    }
    const auto& group = *groups_[*index];
    number_text_ = std::to_string(group.group_number());
    view_.set_group_number_text(number_text_);
    write_name(group.get_group_name());
    view_.set_group_number_error_visible(false);
    view_.set_group_name_error_visible(false);
}

// The number is used directly as an index into the list. In a list of 32 groups, "0" to "31" are
// accepted where the slot is filled, while "32", "-1" and "abc" show the error and change nothing.
template <class traits>
void safety_group_names_page<traits>::save_safety_group_pressed()
{
    const auto number = DataModels::number_parser::parse_integer(number_text_);
    if (!number || *number < 0 || *number >= static_cast<std::int64_t>(groups_.size()) || !groups_[static_cast<std::size_t>(*number)]) {
        view_.set_group_number_error_visible(true);
        return;
    }
    view_.set_group_number_error_visible(false);
    auto& group = *groups_[static_cast<std::size_t>(*number)];
    group.set_group_name(name_text_);
    // Reads the name back from the group, so the box shows what the group now reports and not just
    // what was typed.
    write_name(group.get_group_name());
}

template <class traits>
completion<void> safety_group_names_page<traits>::save_safety_groups_pressed()
{
    // Success is silent; any result other than 0 opens the error dialog.
    if (traits::save(groups_) != 0) {
        co_await services_.dialogs.show_async(make_dismiss_dialog("Save error", std::string(traits::save_error)));
    }
}

template <class traits>
completion<void> safety_group_names_page<traits>::import_safety_groups_pressed()
{
    open_file_request request;
    request.file_type_filter = {".ssgx"};
    request.start_location = picker_start_location::documents_library;
    const picked_path picked = co_await services_.pickers.pick_open_file_async(request);
    // Nothing was picked, so the import ends without a message.
    if (!picked) {
        co_return;
    }
    const auto imported = traits::utils::import_safety_group_file(*picked);
    if (!imported) {
        co_await services_.dialogs.show_async(make_dismiss_dialog("Load error", "Unable to import the safety groups."));
        co_return;
    }
    // Groups are matched by their number and not by their place in the file. Each match renames
    // the group already in the list, and groups that the file doesn't mention keep their names.
    for (const auto& group : *imported) {
        if (!group) {
            continue;
        }
        const std::int32_t number = group->group_number();
        // The sign is tested first, since a negative number cast to an unsigned type would be
        // huge. A number without a filled slot is logged and skipped, and the rest of the import
        // goes on.
        if (number < 0 || static_cast<std::size_t>(number) >= groups_.size() || !groups_[static_cast<std::size_t>(number)]) {
            dbg_log_.log(std::string(traits::display_name) + ": imported group " + std::to_string(number) +
                         " is outside the list and was skipped");
            continue;
        }
        groups_[static_cast<std::size_t>(number)]->set_group_name(group->get_group_name());
    }
}

template <class traits>
completion<void> safety_group_names_page<traits>::export_safety_groups_pressed()
{
    save_file_request request;
    request.suggested_file_name = dated_file_name(traits::export_prefix, services_.wall_clock.now());
    request.file_type_choices = {file_type_choice{"Skorvan Safety Groups export file", {".ssgx"}}};
    request.start_location = picker_start_location::documents_library;
    const picked_path picked = co_await services_.pickers.pick_save_file_async(request);
    if (!picked) {
        co_return;
    }
    // Only a negative result is a failure here, unlike save all, where anything but 0 is.
    if (traits::utils::export_safety_group_file(groups_, *picked) < 0) {
        co_await services_.dialogs.show_async(make_dismiss_dialog("Export error", "Unable to export the safety groups."));
        co_return;
    }
    co_await services_.dialogs.show_async(make_dismiss_dialog("Export", "Export success."));
}

// The member bodies are in this source file, so both versions are instantiated here for the other
// files to link to.
template class safety_group_names_page<material_safety_group_page_traits>;
template class safety_group_names_page<position_safety_group_page_traits>;

}  // namespace Skorvan
