// The settings page's file tools: the settings file and its export and import, unit log viewers
// in the inner navigation view, and FSK timecode tracks.
#include "shell/app_settings_page.h"

#include "devices/unit_log.h"
#include "firing/fsk_timecode.h"
#include "audio/wavefile.h"
#include "audio/wavefile_channel.h"
#include "model/application_settings_utils.h"
#include "model/data_file.h"
#include "model/number_parser.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <utility>

namespace Skorvan {

namespace {

using DataModels::application_settings_utils;

// The leading dot is part of the value: it goes into the picker's file types as it stands and
// completes the suggested export name.
constexpr std::string_view settings_export_extension = ".sasx";
constexpr std::string_view unit_log_extension = ".skl";
constexpr std::string_view timecode_extension = ".wav";

// "yyyyMMdd" of the local date at `when`.
std::string local_date_text(wall_time_source::time_point when)
{
    const std::time_t seconds = wall_time_source::clock::to_time_t(when);
    std::tm local{};
    // Fills the caller's own structure. Plain localtime would return a shared one that another
    // call could overwrite.
    localtime_r(&seconds, &local);
    // Room for eight digits and the terminator. strftime returns the length without the
    // terminator, which is what the string is built from.
    char text[16];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d", &local);
    return std::string(text, length);
}

std::optional<std::uint16_t> read_fire_file_id(std::string_view text)
{
    const auto value = DataModels::number_parser::parse_integer(text);
    // The range is checked before the cast, which would otherwise wrap: 65535 is accepted, while
    // 65536 would turn into id 0.
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

// At least a second, and no longer than a 16-bit mono WAV file can hold.
std::optional<double> read_fsk_duration(std::string_view text)
{
    const auto value = DataModels::number_parser::parse_decimal(text);
    // The finite test is needed because NaN compares false with both bounds and would pass them.
    // Exactly 1 second is accepted and 0.5 is not. The upper bound is checked in samples: 10
    // seconds count as 10 * 48000 = 480000.
    if (!value || !std::isfinite(*value) || *value < AppSettingsPage::fsk_min_duration_s ||
        *value * AppSettingsPage::fsk_frames_per_second > static_cast<double>(fsk_timecode::max_track_samples)) {
        return std::nullopt;
    }
    return value;
}

std::string path_text(const std::filesystem::path& file)
{
    return file.string();
}

}  // namespace

completion<void> AppSettingsPage::save_settings_pressed()
{
    // Needed for the messages only. The save call is given no path, so this expression has to name
    // the same file that it writes.
    const std::filesystem::path file = data_file::local_folder() / application_settings_utils::local_file_name;
    if (application_settings_utils::save_application_settings(app_settings) < 0) {
        show_failed("Settings not saved: " + path_text(file) + " could not be written; the file keeps what it held.");
        // Nothing of the page is used after this wait, so no alive check is needed. The message
        // line was set first and still tells of the failure once the dialog is closed.
        co_await show_dismiss("Save error", "Unable to save the application settings.");
        co_return;
    }
    show_done("Settings saved to " + path_text(file) + ".");
}

completion<void> AppSettingsPage::export_app_settings_pressed()
{
    const auto still_here = alive();
    save_file_request request;
    request.suggested_file_name = "application_settings_export_" + local_date_text(services_.wall_clock.now()) +
                                  std::string(settings_export_extension);
    request.file_type_choices = {{"Skorvan Application settings export file", {std::string(settings_export_extension)}}};
    const picked_path file = co_await services_.pickers.pick_save_file_async(std::move(request));
    // Having no file means the user cancelled, which is no error and gets no message. The page is
    // checked first, since it may have gone while the picker was open.
    if (still_here.expired() || !file) {
        co_return;
    }
    if (application_settings_utils::export_application_settings_file(app_settings, *file) < 0) {
        show_failed("Settings not exported: " + path_text(*file) + " could not be written.");
        co_await show_dismiss("Export error", "Unable to export the application settings.");
    } else {
        show_done("Settings exported to " + path_text(*file) + ".");
        co_await show_dismiss("Export", "Export success.");
    }
}

completion<void> AppSettingsPage::import_app_settings_pressed()
{
    const auto still_here = alive();
    open_file_request request;
    request.file_type_filter = {std::string(settings_export_extension)};
    const picked_path file = co_await services_.pickers.pick_open_file_async(std::move(request));
    if (still_here.expired() || !file) {
        co_return;
    }
    // Read into an object of its own, so a file that cannot be imported leaves the current list
    // untouched.
    const auto imported = application_settings_utils::import_application_settings_file(*file);
    if (!imported) {
        co_await show_dismiss("Load error", "Unable to import the application settings.");
        co_return;
    }
    // The same list object, refilled in the file's order: every holder sees the imported
    // adjustments at once. Only the save-settings button writes them to the settings file.
    auto& labels = app_settings.labels_settings;
    // Emptying the list takes the chosen row out of it, upon which the constructor's hook drops
    // the selection. The user has to choose a row again before a test print.
    labels.clear();
    // Only the label settings are taken over; whatever else the imported object holds is left
    // aside.
    for (const auto& settings : imported->labels_settings) {
        labels.add(settings);
    }
}

completion<void> AppSettingsPage::load_log_pressed()
{
    const auto still_here = alive();
    open_file_request request;
    request.file_type_filter = {std::string(unit_log_extension)};
    const picked_path file = co_await services_.pickers.pick_open_file_async(std::move(request));
    if (still_here.expired() || !file) {
        co_return;
    }
    // The file is read on the background executor. resume_on brings the coroutine back to the UI
    // thread, where the view and viewers_ may be touched.
    auto content = co_await unit_log::load_log_file_content(*file, nullptr, services_.background).resume_on(services_.dispatcher);
    // A second check, since the page may also have gone during the load and not just while the
    // picker was open.
    if (still_here.expired()) {
        co_return;
    }
    if (!content) {
        co_await show_dismiss("Open failed", "Unable to open the log file.");
        co_return;
    }
    add_log_viewer(std::move(*content));
}

// The new item is not selected: the user chooses it to see the log.
void AppSettingsPage::add_log_viewer(unit_log_content content)
{
    made_unit_log_view_page viewer = services_.log_viewers.make_unit_log_view_page(dbg_log, std::move(content), *this);
    // Without a page there is nothing to list, so neither an item nor background work is recorded.
    if (!viewer.page) {
        return;
    }
    navigation_item item;
    item.object_name = "log_viewer_item";
    item.text = viewer.page->get_display_name();
    item.icon_font_family = std::string(settings_icon_font);
    item.icon_glyph = log_viewer_item_glyph;
    // Inserting at the current item count appends the item. The navigation view gets a plain
    // pointer; the owner is viewers_, so an item has to be removed before its viewer is released.
    view_.insert_nav_item(view_.nav_view().items().size(), std::move(item), navigation_page{viewer.page.get(), viewer.widget});
    view_.set_log_viewers_visible(true);
    // Forgets work that has ended, so that the list does not grow with every log opened.
    std::erase_if(viewer_work_, [](const completion<void>& work) { return work.ready(); });
    // Recorded apart from the viewer, because the destructor must wait for this work even if the
    // viewer is closed first.
    viewer_work_.push_back(viewer.page->background_work_ended());
    // Comes last because it moves the pointer away, and the lines above still use it.
    viewers_.push_back(std::move(viewer.page));
}

void AppSettingsPage::Nav_view_SelectionChanged(std::size_t index)
{
    // The host tells the shown viewer inactive, shows the item's page with no header and tells
    // it active.
    view_.nav_view().item_selected(index);
}

// Every closed viewer is destroyed, shown or not; only the shown one is told inactive first.
void AppSettingsPage::unit_log_view_page_close(unit_log_view_page& page)
{
    // Matched by address, as names need not be unique. A page that is not held, such as one
    // already closed, is ignored.
    const auto held = std::find_if(viewers_.begin(), viewers_.end(), [&](const auto& viewer) { return viewer.get() == &page; });
    if (held == viewers_.end()) {
        return;
    }
    const std::shared_ptr<unit_log_view_page> closing = *held;  // alive to the end of this call
    viewers_.erase(held);
    // Has to be read before the item is removed, after which the navigation view may show another
    // page or none.
    const bool shown = view_.nav_view().shown_page() == &page;
    if (const auto index = view_.nav_view().index_of(&page)) {
        view_.remove_nav_item(*index);
    }
    view_.set_log_viewers_visible(!viewers_.empty());
    if (shown) {
        // Told inactive before it is destroyed, and after its item is gone from the navigation
        // view.
        page.becomes_inactive();
    }
    page.destroy();
}

void AppSettingsPage::generation_started()
{
    // Counts the running generations, and only the step from 0 to 1 starts the ring. With two
    // running, the first end goes from 2 to 1 and leaves it on; the second reaches 0 and stops it.
    // Every start therefore needs exactly one end, unless the page itself is gone.
    if (running_generations_++ == 0) {
        view_.set_timecode_progress_active(true);
    }
}

// The ring runs while any generation runs, so the first to end does not stop another's.
void AppSettingsPage::generation_ended()
{
    if (--running_generations_ == 0) {
        view_.set_timecode_progress_active(false);
    }
}

completion<AppSettingsPage::fsk_track_result> AppSettingsPage::write_fsk_track(std::uint16_t ff_id, double duration_s,
                                                                               std::filesystem::path file)
{
    // The job captures the log and not the page, as it runs on a background thread. The reference
    // stays valid because the destructor waits for the pass taken below.
    const debug_log& log = dbg_log;
    // Held until the result has been handed on to the UI thread.
    auto pass = std::make_shared<background_work_gate::pass>(background_work_gate::enter(work_gate_));
    return run_on<fsk_track_result>(services_.background, [&log, ff_id, duration_s, file = std::move(file), pass] {
        std::vector<std::int16_t> samples;
        try {
            fsk_timecode generator(log);
            if (generator.fsk_main(fsk_frames_per_second, duration_s, 0, ff_id) == fsk_generation_result::ok) {
                samples = generator.take_timecode_waveform();
            }
        } catch (const std::exception& error) {
            log.log(std::string("AppSettingsPage: FSK generation failed: ") + error.what());
        }
        // One test covers three cases: a result other than ok, an exception caught above, and a
        // generator that delivered no samples.
        if (samples.empty()) {
            return fsk_track_result::generation_failed;
        }
        try {
            // The channel and the file are given the same rate constant as the generator, so the
            // track plays at the speed it was made for. The samples are moved and not used
            // afterwards.
            const std::vector<wavefile_channel> channels{wavefile_channel("fsk", fsk_frames_per_second, 0.0, std::move(samples))};
            if (wavefile::write_wavefile(file, fsk_frames_per_second, channels) == 0) {
                return fsk_track_result::written;
            }
        } catch (const std::exception& error) {
            log.log(std::string("AppSettingsPage: writing the FSK track failed: ") + error.what());
        }
        // Reached after a non-zero result as well as after a caught exception, so no exception
        // from writing leaves the job.
        return fsk_track_result::write_failed;
    });
}

// The track carries the fire-file id, by which the firing page's FSK clock knows its fire file's
// timecode. A second press while one generation runs starts a second, independent one.
completion<void> AppSettingsPage::generate_fsk_pressed()
{
    clear_errors();
    // Both boxes are checked before the picker opens, so the user is not asked for a file when the
    // input is bad. With both wrong, only the id is marked.
    const auto ff_id = read_fire_file_id(view_.box_text(settings_text_box::fsk_ff_id));
    if (!ff_id) {
        show_mark(settings_error_mark::fsk_ff_id);
        co_return;
    }
    const auto duration_s = read_fsk_duration(view_.box_text(settings_text_box::fsk_duration));
    if (!duration_s) {
        show_mark(settings_error_mark::fsk_duration);
        co_return;
    }
    const auto still_here = alive();
    // The ring starts before the picker is shown, which is why cancelling the picker also has to
    // call generation_ended.
    generation_started();
    save_file_request request;
    request.suggested_file_name = "SkorvanFSK_" + std::to_string(*ff_id);
    request.file_type_choices = {{"Skorvan Timecode files", {std::string(timecode_extension)}}};
    const picked_path file = co_await services_.pickers.pick_save_file_async(std::move(request));
    // Has to precede the cancel case below, because generation_ended changes a member counter.
    if (still_here.expired()) {
        co_return;
    }
    if (!file) {
        generation_ended();
        co_return;
    }
    // Id, duration and path are passed by value, so the job does not depend on the boxes, which
    // may be edited while it runs.
    const fsk_track_result result = co_await write_fsk_track(*ff_id, *duration_s, *file).resume_on(services_.dispatcher);
    if (still_here.expired()) {
        co_return;
    }
    // Ends before any dialog is shown; otherwise the ring would run on until the user dismissed
    // it.
    generation_ended();
    switch (result) {
    case fsk_track_result::written:
        show_done("FSK track of fire file id " + std::to_string(*ff_id) + " written to " + path_text(*file) + ".");
        break;
    case fsk_track_result::generation_failed:
        // As in the other file actions, the message line is set before the dialog, and nothing of
        // the page is used after the wait.
        show_failed("FSK track not written: the timecode could not be generated.");
        co_await show_dismiss("Timecode error.", "Time code could not be generated");
        break;
    case fsk_track_result::write_failed:
        show_failed("FSK track not written: " + path_text(*file) + " could not be written.");
        co_await show_dismiss("File save error.", "File could not be saved");
        break;
    }
}

}  // namespace Skorvan
