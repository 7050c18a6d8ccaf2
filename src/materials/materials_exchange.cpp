/*
 * Runs the import and export commands of the materials page as coroutines. An import picks a file,
 * reads it, strips foreign media paths, asks for the merge options and then merges; an export
 * picks a file, asks for its options, copies the materials and writes the copies. The file work
 * runs on the background executor, and the waits for it resume on the UI dispatcher, where the
 * view and the shared database are used. Cancelling the picker or the options dialog ends a
 * command without a message.
 */
#include "materials/materials_exchange.h"

#include "materials/export_file_names.h"
#include "materials/material_export_settings_dialog.h"
#include "materials/material_merge.h"
#include "materials/material_merge_settings_dialog.h"
#include "model/data_file.h"
#include "model/time_source.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"
#include "platform/logic_dialog_service.h"
#include "platform/ui_dispatcher.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Skorvan {

namespace {

using DataModels::material_file_utils;
using DataModels::material_item;

// Starts with a space because it is appended to a finished sentence, as in "Import success. Some
// media were left out."
constexpr std::string_view media_left_out = " Some media were left out.";

// Compares whole path parts after resolving "." and "..". With the folder "/data/media",
// "/data/media/a.png" is inside, while "/data/media2/a.png" differs at the third part and
// "/data/media/../a.png" becomes "/data/a.png", so both are outside.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto normal = path.lexically_normal();
    const auto base = folder.lexically_normal();
    // The four-iterator form stops at the end of the shorter path, so a path with fewer parts than
    // the folder is not read past its end.
    auto [folder_end, path_at] = std::mismatch(base.begin(), base.end(), normal.begin(), normal.end());
    // Inside, not the folder itself: something must follow the folder's own parts.
    return folder_end == base.end() && path_at != normal.end();
}

}  // namespace

// Keeps references only, so the log, database, view and services must outlive this object and any
// command still waiting.
materials_exchange::materials_exchange(const debug_log& dbg_log, DataModels::material_db& material,
                                       materials_page_view_interface& view, materials_page_services& services)
    : dbg_log_(dbg_log), material_(material), view_(view), services_(services)
{
}

callback_awaiter<content_dialog_result> materials_exchange::report(std::string title, std::string message)
{
    return services_.dialogs.show_async(make_dismiss_dialog(std::move(title), std::move(message)));
}

completion<std::optional<DataModels::material_import_result>> materials_exchange::read_import(std::filesystem::path file)
{
    view_.set_status_text("Importing materials...");
    // Made before the co_await: GCC 12 destroys a capturing lambda twice inside one.
    auto reading = run_on<std::optional<DataModels::material_import_result>>(
        services_.background, [file] { return material_file_utils::import_materials_file(file); });
    // Resuming on the dispatcher brings the coroutine back to the UI thread before it touches the
    // view again.
    auto imported = co_await reading.resume_on(services_.dispatcher);
    view_.set_status_text(std::nullopt);
    co_return imported;
}

completion<void> materials_exchange::import_materials_pressed()
{
    open_file_request request;
    request.file_type_filter = {".skx"};
    request.start_location = picker_start_location::documents_library;
    const picked_path picked = co_await services_.pickers.pick_open_file_async(request);
    if (!picked) {
        co_return;
    }
    auto imported = co_await read_import(*picked).resume_on(services_.dispatcher);
    // An empty result means the file could not be read; nothing has been merged at this point.
    if (!imported) {
        co_await report("Load error", "Unable to import the materials.");
        co_return;
    }
    // Must come before the merge, which would otherwise carry such paths into the database.
    drop_foreign_media_paths(*imported);
    material_merge_settings_dialog options;
    // The dialog fills options in place, so the object lives in this coroutine until the merge has
    // read it.
    if (co_await services_.logic_dialogs.show_async(options) != logic_dialog_result::primary) {
        co_return;
    }
    // There is no co_await in this loop, so the incoming materials are merged in one go.
    for (const auto& incoming : imported->material_items) {
        material_merge::merge(material_, incoming, options);
    }
    std::string message = "Import success.";
    if (imported->failed_media > 0) {
        message += media_left_out;
    }
    co_await report("Import", std::move(message));
}

void materials_exchange::drop_foreign_media_paths(DataModels::material_import_result& imported) const
{
    const auto media_folder = data_file::local_folder() / material_file_utils::media_folder_name;
    for (const auto& m : imported.material_items) {
        if (!m) {
            continue;
        }
        std::vector<std::string> kept;
        for (const auto& entry : m->media()) {
            // Only entries that start with "/" are tested; empty entries, links and other text are
            // kept as they are.
            if (!entry.empty() && entry.front() == '/' && !is_inside(entry, media_folder)) {
                dbg_log_.log("Import: media path outside the media folder dropped from " + m->guid().value_or("") + ": " + entry);
                continue;
            }
            kept.push_back(entry);
        }
        // The media are rewritten only when something was dropped. kept holds copies in their
        // original order, so they survive the clear and can be moved back in.
        if (kept.size() != m->media().size()) {
            m->media().clear();
            for (auto& entry : kept) {
                m->media().add(std::move(entry));
            }
        }
    }
}

completion<std::int32_t> materials_exchange::write_export(std::filesystem::path file, DataModels::material_export_options options)
{
    // Copies taken here on the UI thread: the export reads them on another.
    auto copy = std::make_shared<observable_collection<material_item>>();
    // Null entries are skipped, so the exported collection holds real materials only.
    for (const auto& m : material_.material_items) {
        if (m) {
            copy->add(std::make_shared<material_item>(*m));
        }
    }
    view_.set_status_text("Exporting materials...");
    // Made before the co_await: GCC 12 destroys a capturing lambda twice inside one.
    auto writing = run_on<std::int32_t>(services_.background, [copy, options = std::move(options), file] {
        return material_file_utils::export_materials_file(*copy, options, file);
    });
    // The lambda shares ownership of the copied collection, so it stays alive for the background
    // work, and later edits in the UI do not reach the export.
    const std::int32_t result = co_await writing.resume_on(services_.dispatcher);
    view_.set_status_text(std::nullopt);
    co_return result;
}

completion<void> materials_exchange::export_materials_pressed()
{
    save_file_request request;
    request.suggested_file_name = dated_file_name("materials_export_", services_.wall_clock.now());
    request.file_type_choices = {file_type_choice{"Skorvan Materials export file", {".skx"}}};
    request.start_location = picker_start_location::documents_library;
    const picked_path picked = co_await services_.pickers.pick_save_file_async(request);
    if (!picked) {
        co_return;
    }
    material_export_settings_dialog options;
    if (co_await services_.logic_dialogs.show_async(options) != logic_dialog_result::primary) {
        co_return;
    }
    const std::int32_t result = co_await write_export(*picked, options.options()).resume_on(services_.dispatcher);
    // A negative result is a failure. Anything else counts as written, and
    // export_written_media_missing adds the sentence about media.
    if (result < 0) {
        co_await report("Export error", "Unable to export the materials.");
        co_return;
    }
    std::string message = "Export success.";
    if (result == material_file_utils::export_written_media_missing) {
        message += media_left_out;
    }
    co_await report("Export", std::move(message));
}

}  // namespace Skorvan
