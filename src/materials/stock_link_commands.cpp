/*
 * Carries out the stock-link commands for materials: it fetches a document, finds a record in it
 * by ID, and writes price, stock level and update time to the editor or to the listed materials.
 * Other commands fill the link ID from another field and write a stock link file. The commands are
 * coroutines that return to the dispatcher after a fetch before they touch the editor, view or
 * materials. They use members after being suspended, so the object must outlive a command in
 * progress.
 */
#include "materials/stock_link_commands.h"

#include "materials/csv_import_values.h"
#include "materials/web_address_text.h"
#include "model/atomic_file.h"
#include "model/number_formatter.h"
#include "model/text_compare.h"
#include "model/time_source.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"
#include "platform/ui_dispatcher.h"

#include <memory>
#include <utility>
#include <vector>

namespace Skorvan {

namespace {

using field = material_editor_field;
using DataModels::general_number_text;

// Rounds down, so 1 of 3 gives 33%. The count must not be 0; the one caller sits in a loop that
// does not run for an empty list.
std::string percent_text(std::size_t done, std::size_t count)
{
    return std::to_string(done * 100 / count) + "%";
}

}  // namespace

stock_link_commands::stock_link_commands(const debug_log& dbg_log, DataModels::material_db& material, material_editor& editor,
                                         materials_page_view_interface& view, materials_page_services& services)
    : dbg_log_(dbg_log), material_(material), editor_(editor), view_(view), services_(services)
{
}

std::string stock_link_commands::now_text() const
{
    return csv_import_values::date_time_text(services_.wall_clock.now());
}

// The link is taken by value because the coroutine still needs it after the fetch, when a caller's
// string may be gone. A null cache means fetch every time; otherwise the cache must live until the
// completion is done.
completion<std::optional<std::string>> stock_link_commands::document_body(std::string stock_link, document_cache* cache)
{
    if (cache != nullptr) {
        if (const auto found = cache->find(stock_link); found != cache->end()) {
            co_return found->second;
        }
    }
    const http_get_result fetched =
        co_await http_utils::http_get_body_async(stock_link, services_.web_options).resume_on(services_.dispatcher);
    std::optional<std::string> body;
    if (fetched.success) {
        body = fetched.body;
    } else {
        // The address only: its user info or query may hold a password or key.
        dbg_log_.log("Stock link " + web_address_text::for_log(stock_link) + ": " + fetched.error);
    }
    // Failures are stored too, as an empty body, so a dead link shared by many materials is tried
    // and logged once per run.
    if (cache != nullptr) {
        (*cache)[stock_link] = body;
    }
    co_return body;
}

// A failed fetch and an unknown ID both come back as no record, so the caller shows one message
// for either.
completion<std::optional<stock_link_record>> stock_link_commands::stock_link_record_get(std::string stock_link,
                                                                                        std::string stock_link_id)
{
    const auto body = co_await document_body(std::move(stock_link), nullptr).resume_on(services_.dispatcher);
    if (!body) {
        co_return std::nullopt;
    }
    co_return stock_link_document::find_record(*body, stock_link_id);
}

// Hands back the dialog service's awaiter, so the caller has to co_await it.
callback_awaiter<content_dialog_result> stock_link_commands::show_update_error_async(std::string message)
{
    return services_.dialogs.show_async(make_dismiss_dialog("Update error", std::move(message)));
}

completion<void> stock_link_commands::stock_link_update_pressed()
{
    // Old error marks go first, and the checks below stop at the first empty field, so at most one
    // new mark appears per press.
    editor_.clear_errors();
    if (editor_.text(field::stock_link_id).empty()) {
        editor_.show_error(field::stock_link_id);
        co_return;
    }
    if (editor_.text(field::stock_link).empty()) {
        editor_.show_error(field::stock_link);
        co_return;
    }
    const auto record = co_await stock_link_record_get(editor_.text(field::stock_link), editor_.text(field::stock_link_id))
                            .resume_on(services_.dispatcher);
    if (!record) {
        co_await show_update_error_async("Unable to update using stock link.");
        co_return;
    }
    // Price and stock level are both checked before anything is written, so a bad record leaves
    // the editor's fields as they were. Zero is accepted for either.
    if (record->unit_price < 0) {
        co_await show_update_error_async("Stock data contains a bad price value.");
        co_return;
    }
    if (record->stock_level < 0) {
        co_await show_update_error_async("Stock data contains a bad stock level.");
        co_return;
    }
    editor_.write_text(field::unit_price, general_number_text(record->unit_price));
    editor_.write_text(field::stock_level, general_number_text(record->stock_level));
    editor_.write_text(field::stock_link_last_updated, now_text());
    editor_.mark_record_changed();
}

completion<void> stock_link_commands::stock_link_update_materials_pressed()
{
    // The run is suspended during fetches, and another press can arrive meanwhile; it ends here
    // quietly. Nothing suspends between this test and setting the flag.
    if (update_running_) {
        co_return;
    }
    update_running_ = true;
    view_.set_list_commands_enabled(false);
    // Ends the run however the loop is left.
    struct run_end {
        stock_link_commands& commands;
        ~run_end()
        {
            commands.view_.set_stock_link_progress(std::nullopt);
            commands.view_.set_list_commands_enabled(true);
            commands.update_running_ = false;
        }
    } end_of_run{*this};
    // The materials as they were when the run began; the list commands stay off until it ends.
    const std::vector<std::shared_ptr<DataModels::material_item>> snapshot = material_.material_items.items();
    // Materials that share a link cost one fetch. The cache ends with the run, so the next run
    // gets fresh documents.
    document_cache documents;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        // Counts the materials already passed: four of them show 0%, 25%, 50% and 75%. 100% is not
        // shown, as the end of the run clears the progress.
        view_.set_stock_link_progress(percent_text(i, snapshot.size()));
        const auto& m = snapshot[i];
        // A null entry gets an empty link and is skipped by the test below, so m can be used
        // without a check after it.
        const std::string link = m ? m->stock_link().value_or("") : "";
        const std::string id = m ? m->stock_link_id().value_or("") : "";
        if (link.empty() || id.empty()) {
            continue;
        }
        const auto body = co_await document_body(link, &documents).resume_on(services_.dispatcher);
        const auto record = body ? stock_link_document::find_record(*body, id) : std::nullopt;
        // One bad link or record does not stop the run: the material keeps its old values, no
        // dialog appears, and the loop goes on.
        if (!record || record->unit_price < 0 || record->stock_level < 0) {
            continue;
        }
        m->set_unit_price(record->unit_price);
        m->set_stock_level(record->stock_level);
        m->set_stock_link_last_updated(now_text());
        // When the editor shows this material, its texts must follow the new values, or they would
        // still show the old ones.
        if (DataModels::text_compare::equals_ignore_case(m->guid().value_or(""), editor_.text(field::guid))) {
            editor_.write_text(field::unit_price, general_number_text(m->unit_price()));
            editor_.write_text(field::stock_level, general_number_text(m->stock_level()));
            editor_.write_text(field::stock_link_last_updated, m->stock_link_last_updated().value_or(""));
        }
        editor_.mark_record_changed();
        // Set only after a material was updated, so a run that finds nothing does not ask for a
        // save.
        material_.save_needed = true;
    }
}

completion<void> stock_link_commands::fill_link_id_from(field source)
{
    // An empty ID is filled without a question. Any answer but the primary button leaves the
    // existing ID alone.
    if (!editor_.text(field::stock_link_id).empty()) {
        const auto choice = co_await services_.dialogs.show_async(make_yes_no_dialog("Stock link ID already set, overwrite?"));
        if (choice != content_dialog_result::primary) {
            co_return;
        }
    }
    // The source field is read after the dialog closes, so its text at that moment is what gets
    // copied.
    editor_.write_text(field::stock_link_id, editor_.text(source));
    editor_.mark_record_changed();
}

completion<void> stock_link_commands::stock_link_id_set_from_guid_pressed()
{
    return fill_link_id_from(field::guid);
}

completion<void> stock_link_commands::stock_link_id_set_from_pn_pressed()
{
    return fill_link_id_from(field::part_number);
}

completion<void> stock_link_commands::stock_link_id_set_from_spn_pressed()
{
    return fill_link_id_from(field::supplier_part_number);
}

completion<void> stock_link_commands::stock_link_id_set_from_mpn_pressed()
{
    return fill_link_id_from(field::manuf_part_number);
}

completion<void> stock_link_commands::stock_link_file_write_materials_pressed()
{
    save_file_request request;
    request.suggested_file_name = "stock_link";
    request.file_type_choices = {file_type_choice{"Skorvan Stock Link file", {".json"}}};
    request.start_location = picker_start_location::documents_library;
    const picked_path picked = co_await services_.pickers.pick_save_file_async(request);
    if (!picked) {
        co_return;
    }
    std::vector<stock_link_record> records;
    for (const auto& m : material_.material_items) {
        // An unset ID counts as empty here, which is what makes the dereference of stock_link_id()
        // below valid. Materials without an ID are left out, as a record is looked up by it.
        if (m && !m->stock_link_id().value_or("").empty()) {
            records.push_back(stock_link_record{stock_link_document::version, *m->stock_link_id(), m->stock_level(), m->unit_price()});
        }
    }
    if (!atomic_file::replace(*picked, stock_link_document::write_text(records))) {
        co_await services_.dialogs.show_async(make_dismiss_dialog("Stock link error", "Unable to generate the stock link JSON file."));
        co_return;
    }
    content_dialog_request written;
    written.title = "Stock link file";
    written.content = "Written " + std::to_string(records.size()) + " records.";
    written.primary_button_text = "OK";
    // Shown without waiting, so the command is finished while the message is still open; the error
    // dialog above is awaited.
    services_.dialogs.show(std::move(written), {});
}

}  // namespace Skorvan
