// The timecode export: the script's FSK timecode track, alone or beside the show audio, written as
// WAV files. The track is generated and the files written on the background pool; the page waits
// on the UI thread and checks it is still alive after each await.

#include "design/script_page.h"

#include "design/script_page_file_work_guard.h"
#include "audio/wavefile.h"
#include "design/timecode_export_plan.h"
#include "firing/fsk_timecode.h"
#include "firing/timecode_options_dialog_state.h"
#include "platform/content_dialog_service.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"
#include "platform/logic_dialog_service.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace Skorvan {

namespace {

// Used only when no show audio is placed. With audio, the track is generated at the audio's own
// rate, because a WAV file has one frame rate for all its channels.
constexpr std::int32_t timecode_frames_per_second_without_audio = 48000;

// Writes each channel alone into its own file of the folder, in order; the first file that could
// not be written, or none.
std::optional<std::string> write_channel_files(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                               int frames_per_second, const std::vector<wavefile_channel>& channels)
{
    // The names run parallel to the channels, so there must be at least one name per channel. The
    // loop stops at the first failure: if the second of three files fails, the first stays on
    // disk, the third is not tried and the second name is returned.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (wavefile::write_wavefile(folder / names[i], frames_per_second, {channels[i]}) != 0) {
            return names[i];
        }
    }
    return std::nullopt;
}

}  // namespace

void script_page::save_timecode_file_button_pressed()
{
    // The button handler does not wait for the export; the coroutine tells the user of failures
    // through its own dialogs.
    static_cast<void>(save_timecode_file());
}

void script_page::timecode_progress_show(bool active)
{
    if (auto* v = view()) {
        v->set_visible("timecode_file_save_progress", active);
    }
}

callback_awaiter<content_dialog_result> script_page::timecode_failed(std::string title, std::string message)
{
    // Hiding comes first so that the progress is gone while the message is shown. Callers may come
    // here before the progress was ever shown, as the check for an empty script does.
    timecode_progress_show(false);
    return services_.pages.dialogs.show_async(make_dismiss_dialog(std::move(title), std::move(message)));
}

completion<void> script_page::save_timecode_file()
{
    // A press while other file work runs is dropped, not queued.
    if (destroyed_ || file_work_running_) {
        co_return;
    }
    // A weak reference lets the coroutine notice that the page is gone without keeping it alive.
    // After an await, page members may be touched only once this has been tested.
    const std::weak_ptr<bool> alive = alive_;
    // The guard lives in the coroutine frame, so it lasts through the awaited write at the end and
    // is released on every way out.
    const file_work_guard running(*this, alive);
    if (!title_check_for_file()) {
        auto telling = title_refused_dialog();
        co_await telling;
        co_return;
    }
    // Copied before the first await, so typing in the title box during the export does not change
    // the file names.
    const std::string title = view()->text("script_title_text_block");
    // Brings script_length_ up to date before the test. The length is the latest end of any
    // sequence or of the audio: a sequence at 10 lasting 5 and audio at 2 lasting 20 give 22.
    script_length_calculate();
    if (script_length_ <= 0.0) {
        auto telling = timecode_failed("Timecode error.", "Script has no duration");
        co_await telling;
        co_return;
    }
    const audio_waveform* audio = placed_audio();
    // Held by the frame: the dialog service keeps a reference while it is shown.
    const auto options = std::make_shared<timecode_options_dialog_state>(show_audio_channel_count(audio));
    auto asking = services_.pages.logic_dialogs.show_async(*options);
    const logic_dialog_result answer = co_await asking;
    // Leaving the dialog any other way ends the export silently; the progress is not yet shown, so
    // there is nothing to hide.
    if (alive.expired() || answer != logic_dialog_result::primary) {
        co_return;
    }
    const timecode_options mode = options->get_mode();
    timecode_progress_show(true);
    // The audio may have changed while the dialog was open, so the pointer taken before it is not
    // used again.
    audio = placed_audio();
    const int frames_per_second = audio != nullptr ? audio->frames_per_second : timecode_frames_per_second_without_audio;
    const double cue_in = audio != nullptr ? waveform_placement_item_->left_get() : 0.0;

    // The rate, length and id are copied into the task, which therefore reads no page member while
    // it runs on the pool.
    auto generating = run_on<std::vector<std::int16_t>>(
        services_.background, [&log = dbg_log_, frames_per_second, length = script_length_, id = ff_id_] {
            fsk_timecode generator(log);
            // A failed generation is passed back as an empty track, which the UI side turns into
            // the error message.
            if (generator.fsk_main(frames_per_second, length, 0, id) != fsk_generation_result::ok) {
                return std::vector<std::int16_t>();
            }
            return generator.take_timecode_waveform();
        });
    std::vector<std::int16_t> track = co_await generating.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    if (track.empty()) {
        auto telling = timecode_failed("Timecode error.", "Time code could not be generated");
        co_await telling;
        co_return;
    }
    // The audio may have gone while the track was generated.
    audio = placed_audio();
    // The track is moved away here and must not be used afterwards. The rate has to be the one the
    // track was generated with.
    auto channels = timecode_export_channels(mode, audio, cue_in, std::move(track), frames_per_second);
    if (mode == timecode_options::TIMECODE_OPTION_MULTI_MONO) {
        // Awaited rather than dropped, so the running guard holds until the last file is written
        // or the user cancels.
        co_await timecode_write_per_channel(alive, title, frames_per_second, std::move(channels))
            .resume_on(services_.pages.dispatcher);
        co_return;
    }
    co_await timecode_write_one_file(alive, title, frames_per_second, std::move(channels))
        .resume_on(services_.pages.dispatcher);
}

completion<void> script_page::timecode_write_one_file(std::weak_ptr<bool> alive, std::string title,
                                                      int frames_per_second, std::vector<wavefile_channel> channels)
{
    save_file_request request;
    request.suggested_file_name = timecode_file_stem(title, ff_id_);
    request.file_type_choices = {file_type_choice{"Skorvan Timecode files", {".wav"}}};
    request.start_location = picker_start_location::documents_library;
    auto picking = services_.pages.pickers.pick_save_file_async(std::move(request));
    const picked_path file = co_await picking;
    if (alive.expired()) {
        co_return;
    }
    // No file means the picker was cancelled. The progress has been visible since the options were
    // accepted, so it must be hidden here too.
    if (!file) {
        timecode_progress_show(false);
        co_return;
    }
    auto writing = run_on<int>(services_.background, [file = *file, frames_per_second, channels = std::move(channels)] {
        return wavefile::write_wavefile(file, frames_per_second, channels);
    });
    const int written = co_await writing.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    // Hidden before the result is looked at, so that success, which shows no message, also clears
    // it.
    timecode_progress_show(false);
    if (written != 0) {
        auto telling = timecode_failed("File save error.", "File could not be saved");
        co_await telling;
    }
}

// One file per channel; files of those names already in the folder are replaced only when the
// user agrees.
completion<void> script_page::timecode_write_per_channel(std::weak_ptr<bool> alive, std::string title,
                                                         int frames_per_second, std::vector<wavefile_channel> channels)
{
    auto picking = services_.pages.pickers.pick_folder_async();
    const picked_path folder = co_await picking;
    if (alive.expired()) {
        co_return;
    }
    if (!folder) {
        timecode_progress_show(false);
        co_return;
    }
    std::vector<std::string> names;
    std::string existing;
    for (const auto& channel : channels) {
        // Built in channel order, since write_channel_files pairs names and channels by index.
        names.push_back(timecode_channel_file_name(title, ff_id_, channel.channel_name));
        // Selects the overload of exists that reports errors through the code instead of throwing.
        std::error_code ignored;
        if (std::filesystem::exists(*folder / names.back(), ignored)) {
            existing += (existing.empty() ? "" : "\n") + names.back();
        }
    }
    if (!existing.empty()) {
        auto asking =
            services_.pages.dialogs.show_async(make_question_dialog("Replace files?", existing, "Replace", "Cancel"));
        const content_dialog_result choice = co_await asking;
        if (alive.expired()) {
            co_return;
        }
        // Declining cancels the whole export, including the channels whose files do not exist yet.
        if (choice != content_dialog_result::primary) {
            timecode_progress_show(false);
            co_return;
        }
    }
    auto writing = run_on<std::optional<std::string>>(
        services_.background, [folder = *folder, names, frames_per_second, channels = std::move(channels)] {
            return write_channel_files(folder, names, frames_per_second, channels);
        });
    const std::optional<std::string> failed = co_await writing.resume_on(services_.pages.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    timecode_progress_show(false);
    if (failed) {
        auto telling = timecode_failed("File save error.", "File " + *failed + ": could not be saved");
        co_await telling;
    }
}

}  // namespace Skorvan
