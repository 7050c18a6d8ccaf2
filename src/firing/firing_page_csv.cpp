// Shows taken from CSV files: the system's own format and the Finale 3D generic export. The file
// is read and imported on the background executor; the result is installed like an opened fire
// file.

#include "firing/firing_page.h"
#include "materials/finale3d.h"
#include "materials/finale3dcsv_dialog.h"
#include "materials/skorvan_csv.h"

namespace Skorvan {

completion<void> FiringPage::show_load_failure(std::string content)
{
    set_loading(false);
    auto failure = make_dismiss_dialog("File load error.", std::move(content));
    co_await dialogs_.show_async(std::move(failure));
}

// The picked file's text in a reader; none when the picker was cancelled or the file could not be
// read (the failure is shown).
completion<std::shared_ptr<csv_reader>> FiringPage::read_csv_file()
{
    if (!services_.pickers) {
        co_return nullptr;
    }
    const std::weak_ptr<bool> alive = alive_;
    open_file_request request;
    request.file_type_filter.push_back(".csv");
    request.start_location = picker_start_location::documents_library;
    const auto picked = co_await services_.pickers->pick_open_file_async(std::move(request));
    if (!picked || alive.expired()) {
        co_return nullptr;
    }
    set_loading(true);
    const std::filesystem::path path = *picked;
    auto reading = run_on<std::shared_ptr<csv_reader>>(background(), [&log = dbg_log, path] {
        auto reader = std::make_shared<csv_reader>(log);
        return reader->read(path) < 0 ? nullptr : reader;
    });
    auto reader = co_await reading.resume_on(ui_);
    if (alive.expired()) {
        co_return nullptr;
    }
    if (!reader) {
        co_await show_load_failure("File could not be opened").resume_on(ui_);
    }
    co_return reader;
}

completion<void> FiringPage::open_skorvan_csv_file_pressed()
{
    const std::weak_ptr<bool> alive = alive_;
    auto reading = read_csv_file();
    const auto reader = co_await reading.resume_on(ui_);
    if (!reader || alive.expired()) {
        co_return;
    }
    auto importing = run_on<skorvan_csv_result>(background(), [reader] { return skorvan_csv::skorvan_csv_to_firing_file(*reader); });
    auto result = co_await importing.resume_on(ui_);
    if (alive.expired()) {
        co_return;
    }
    if (!result.ff) {
        co_await show_load_failure("File is not in a recognised Skorvan CSV format.\n" + result.error_str).resume_on(ui_);
        co_return;
    }
    if (!result.warnings.empty()) {
        std::string content = "There are warnings in your design.\n";
        for (std::size_t i = 0; i < result.warnings.size(); ++i) {
            content += (i == 0 ? "" : "\n") + result.warnings[i];
        }
        auto warnings = make_dismiss_dialog("File load", std::move(content));
        co_await dialogs_.show_async(std::move(warnings));
        if (alive.expired()) {
            co_return;
        }
    }
    co_await install_loaded(std::move(result.ff)).resume_on(ui_);
}

completion<void> FiringPage::open_finale_generic_csv_file_pressed()
{
    if (!services_.logic_dialogs) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto reading = read_csv_file();
    const auto reader = co_await reading.resume_on(ui_);
    if (!reader || alive.expired()) {
        co_return;
    }
    // It asks for the fire file id to give the show and the firing pulse of its cues.
    auto options = std::make_shared<finale3dcsv_dialog>();
    const auto closed = co_await services_.logic_dialogs->show_async(*options);
    if (alive.expired()) {
        co_return;
    }
    if (closed != logic_dialog_result::primary) {
        set_loading(false);
        co_return;
    }
    auto importing = run_on<finale3d_result>(background(), [reader, pulse = options->firing_pulse, id = options->firing_file_id] {
        return finale3d::generic_csv_to_firing_file(*reader, pulse, id);
    });
    auto result = co_await importing.resume_on(ui_);
    if (alive.expired()) {
        co_return;
    }
    if (!result.ff) {
        co_await show_load_failure("File is not in a recognised Finale3D Generic CSV format.\n" + result.error_str).resume_on(ui_);
        co_return;
    }
    co_await install_loaded(std::move(result.ff)).resume_on(ui_);
}

}  // namespace Skorvan
