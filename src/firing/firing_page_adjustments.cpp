// Adjustments files: the cue remaps, the ignored cues and the pin board's order saved to a file the
// operator picks, and loaded back as a whole once the file has been checked.

#include "firing/adjustments_check.h"
#include "firing/firing_page.h"
#include "model/adjustments_file.h"

namespace Skorvan {

completion<void> FiringPage::save_adjustments_file_pressed()
{
    if (!services_.pickers) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    save_file_request request;
    request.suggested_file_name = "adjustments";
    request.file_type_choices.push_back({"Skorvan Adjustments files", {".saf"}});
    request.start_location = picker_start_location::documents_library;
    const auto picked = co_await services_.pickers->pick_save_file_async(std::move(request));
    if (!picked || alive.expired()) {
        co_return;
    }
    // The lists belong to the UI thread, so the small file is written here.
    const auto result = DataModels::adjustments_file::save_adjustments_file(*cue_remap_list_, *cue_ignore_list_,
                                                                           pin_board_firing_address_positions_list_, *picked);
    if (result != 0) {
        auto failure = make_dismiss_dialog("File save error.", "File could not be saved");
        co_await dialogs_.show_async(std::move(failure));
    }
}

completion<void> FiringPage::load_adjustments_file_pressed()
{
    if (!services_.pickers) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    open_file_request request;
    request.file_type_filter.push_back(".saf");
    request.start_location = picker_start_location::documents_library;
    const auto picked = co_await services_.pickers->pick_open_file_async(std::move(request));
    if (!picked || alive.expired()) {
        co_return;
    }
    const std::filesystem::path path = *picked;
    auto reading = run_on<std::optional<DataModels::adjustments_file_format>>(
        background(), [path] { return DataModels::adjustments_file::load_adjustments_file(path); });
    auto loaded = co_await reading.resume_on(ui_);
    if (alive.expired()) {
        co_return;
    }
    std::optional<content_dialog_request> refusal;
    if (!loaded) {
        refusal = make_dismiss_dialog("File load error.", "File could not be opened");
    } else if (system_armed_ || arming_) {
        refusal = make_dismiss_dialog("File load error.", "Disarm the system before loading.");
    } else if (const auto problem = adjustments_problem(*loaded)) {
        refusal = make_dismiss_dialog("File load error.", "The adjustments file is not valid: " + *problem);
    }
    if (refusal) {
        co_await dialogs_.show_async(std::move(*refusal));
        co_return;
    }
    pin_board_firing_address_positions_list_ = std::move(*loaded->pin_board_firing_address_positions_list);
    regenerate_pin_board_view();
    // Emptied and refilled, never replaced: every observer of the lists sees each change.
    cue_remap_list_->clear();
    for (const auto& entry : *loaded->cue_remap_list) {
        cue_remap_list_->add(entry);
    }
    cue_ignore_list_->clear();
    for (const auto& entry : *loaded->cue_ignore_list) {
        cue_ignore_list_->add(entry);
    }
}

}  // namespace Skorvan
