// The timecode export from the page: refusals before the options dialog, the timecode alone
// without audio, the show audio beside it, one file per channel with the replace question, and
// the page destroyed at each await.
#include "design/script_page.h"

#include "design/timecode_export_plan.h"
#include "firing/fsk_timecode.h"
#include "firing/timecode_options_dialog_state.h"
#include "model/debug_log.h"
#include "support/audio_test_files.h"
#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::timeline_bench;

// Stands for a dialog closed without its primary button, so one constant answers both the error
// messages and the Cancel of the replace question.
constexpr auto close_or_dismiss = content_dialog_result::none;

// The zero defaults remain when the file is too short to parse, so a caller that compares a field
// with a non-zero value fails as well.
struct wav_facts {
    std::uint16_t format = 0;  // 1 plain PCM, 0xFFFE extensible
    std::uint16_t channels = 0;
    std::uint32_t frames_per_second = 0;
    // Comes from the size of the data chunk, one frame being one sample for each channel; stays 0
    // when no data chunk is found.
    std::uint64_t frames = 0;
};

// Goes from the highest byte down, shifting what it has by 8 each time, so the lowest address ends
// up least significant: 80 BB 00 00 gives 0xBB80, which is 48000. It checks no bounds; the caller
// must have `bytes` bytes from `at`, and more than 4 would push the upper ones out of the result.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// Takes the format fields at fixed offsets, which holds because the fmt chunk is expected first,
// at byte 12, with its body at 20. The data chunk is searched for instead, since an extensible fmt
// chunk is longer and moves it.
wav_facts read_wav(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wav_facts facts;
    // A plain header takes 44 bytes: 12 for RIFF, 24 for fmt and 8 to open the data chunk. A file
    // that could not be opened yields an empty vector and lands here too. ADD_FAILURE marks the
    // test failed without leaving it, and unlike ASSERT it may stand in a function that returns a
    // value.
    if (b.size() < 44) {
        ADD_FAILURE() << "no WAV file at " << file;
        return facts;
    }
    facts.format = static_cast<std::uint16_t>(le(b, 20, 2));
    facts.channels = static_cast<std::uint16_t>(le(b, 22, 2));
    facts.frames_per_second = le(b, 24, 4);
    // Chunks begin after the 12 bytes of RIFF, size and WAVE. The condition guarantees that the
    // 4-byte name and the 4-byte size can be read before the body touches them.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le(b, at + 4, 4);
        if (std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4) == "data") {
            // Samples are 16 bits, so a frame takes 2 bytes a channel: 144,000 bytes of stereo are
            // 36,000 frames.
            facts.frames = size / (2U * facts.channels);
            break;
        }
        // The stored size leaves out the chunk's own 8-byte header, so both are added to reach the
        // next name.
        at += 8 + size;
    }
    return facts;
}

// The interleaved samples of a 16-bit WAV file's data chunk.
std::vector<std::int16_t> read_wav_samples(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stays empty when the file is missing or has no data chunk; callers must check the size
    // before they index.
    std::vector<std::int16_t> samples;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le(b, at + 4, 4);
        if (std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4) == "data") {
            // Stops at the end of the chunk or of the file, whichever comes first, so a truncated
            // file gives fewer samples rather than a read past the buffer.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2) {
                // The cast brings the sign back: bytes 18 FC read as 64536 and become -1000.
                samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
            }
            break;
        }
        at += 8 + size;
    }
    return samples;
}

// Adds to the timeline bench a page with a valid title and the steps of an export. Answers to
// dialogs and pickers are scripted before the button is pressed; settle() then carries the export
// through.
struct timecode_bench : timeline_bench {
    // stem() and the channel file names in the tests repeat this title, so they have to change
    // together with it.
    timecode_bench() { shown().texts["script_title_text_block"] = "Harbour"; }

    // Show audio of `seconds` at 8 kHz placed at `cue_in`, decoded.
    void load_audio(double seconds, double cue_in)
    {
        // The result is named so that it lives until settle() has run the queued work; it goes out
        // of scope when this function returns.
        auto loading = page().load_audio(wav("show.wav", seconds), cue_in, 0.0);
        settle();
    }
    void confirm_options(timecode_options mode)
    {
        // The lambda runs when the options dialog opens, after this function has returned, which
        // is why `mode` is captured by value.
        logic_dialogs.script<timecode_options_dialog_state>([this, mode](timecode_options_dialog_state& d) {
            EXPECT_TRUE(d.set_checked(mode, true));
            return logic_dialog_result::primary;
        });
    }
    void settle()
    {
        // Background work can queue work for the UI and the other way round, so one pass over each
        // is not enough. Eight rounds is a set limit: an export with more hops than that would be
        // left half way.
        for (int i = 0; i < 8; ++i) {
            background.run_all();
            ui.run_until_idle();
        }
    }
    // Takes the id from the page itself, so the expected name follows whatever id this page was
    // given.
    std::string stem() { return timecode_file_stem("Harbour", page().ff_id()); }

};

TEST(script_page_timecode_export_test, a_bad_title_or_no_duration_is_refused_before_the_options_dialog)
{
    {
        // Each case has its own bench, so the dialog counts below start from zero.
        timecode_bench bench;
        // Gives the script a length, which leaves the title as the one reason to refuse.
        bench.load_audio(2.0, 0.0);
        // Replaces the valid title of the constructor; the question mark makes it unacceptable,
        // and the message is the one for a title at all.
        bench.shown().texts["script_title_text_block"] = "Harbour?";
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_timecode_file_button_pressed();
        bench.settle();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].content, "Script must have a title");
        EXPECT_TRUE(bench.shown().visible("script_title_err_image"));
        EXPECT_TRUE(bench.logic_dialogs.shown().empty());
    }
    {
        // Here the title is valid and no audio is loaded, so the script's length is zero.
        timecode_bench bench;
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_timecode_file_button_pressed();
        bench.settle();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "Timecode error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, "Script has no duration");
        EXPECT_TRUE(bench.logic_dialogs.shown().empty());
        EXPECT_FALSE(bench.shown().visible("timecode_file_save_progress"));
    }
}

TEST(script_page_timecode_export_test, one_file_holds_the_audio_as_the_mode_asks_then_the_timecode)
{
    // `channels` counts the timecode as well: the mono mode gives audio plus timecode, the other
    // mode the timecode alone. Neither needs the extensible header.
    struct row {
        timecode_options mode;
        std::uint16_t channels;
        std::uint16_t format;
    };
    for (const auto& r : {row{timecode_options::TIMECODE_OPTION_MONO, 2, 1},
                          row{timecode_options::TIMECODE_OPTION_NONE, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        timecode_bench bench;
        // Two seconds from 2.5 s end at 4.5 s, which is the script's length in both rows, even
        // where the audio itself is not written.
        bench.load_audio(2.0, 2.5);
        ASSERT_NE(bench.page().timeline_waveform(), nullptr);
        // Taken from the loaded waveform, so the checks on rate and length hold for the rate the
        // page really uses.
        const auto fps = bench.page().timeline_waveform()->frames_per_second;
        bench.confirm_options(r.mode);
        const auto file = bench.folder.path() / "out.wav";
        bench.pickers.script_save(file);
        bench.page().save_timecode_file_button_pressed();
        // Has to be checked before settle(): the press itself shows the progress, and the queued
        // work hides it again.
        EXPECT_TRUE(bench.shown().visible("timecode_file_save_progress"));
        bench.settle();
        EXPECT_FALSE(bench.shown().visible("timecode_file_save_progress"));
        EXPECT_TRUE(bench.dialogs.shown().empty());
        ASSERT_EQ(bench.pickers.save_requests().size(), 1U);
        EXPECT_EQ(bench.pickers.save_requests()[0].suggested_file_name, bench.stem());
        EXPECT_EQ(bench.pickers.save_requests()[0].file_type_choices[0].description, "Skorvan Timecode files");
        const auto facts = read_wav(file);
        EXPECT_EQ(facts.channels, r.channels);
        EXPECT_EQ(facts.format, r.format);
        EXPECT_EQ(facts.frames_per_second, static_cast<std::uint32_t>(fps));
        // At 8,000 frames a second this is 36,000 frames. A file cut to the audio alone would have
        // 16,000.
        EXPECT_EQ(facts.frames, static_cast<std::uint64_t>(fps * 4.5)) << "the timecode runs the script's length";
    }
}

// Stereo audio at 48 kHz, placed 2.5 s into the show: each show channel keeps its own samples,
// starts 120,000 frames in and is silent before; the timecode runs from frame 0 in the last channel.
TEST(script_page_timecode_export_test, stereo_audio_in_the_multi_layout_starts_at_its_cue_in_beside_the_timecode)
{
    constexpr std::uint32_t fps = 48000;
    constexpr double audio_seconds = 1.0;
    constexpr double cue_in = 2.5;
    constexpr std::size_t cue_in_frames = 120000;
    timecode_bench bench;
    const auto audio_frames = static_cast<std::size_t>(fps * audio_seconds);
    std::vector<std::int16_t> interleaved;
    for (std::size_t i = 0; i < audio_frames; ++i) {
        // Left runs from 1000 to 15950 and right from -1000 to -16210, so both fit 16 bits and
        // neither touches zero. The different signs and periods (300 and 170 frames) make swapped,
        // merged or shifted channels show up as mismatches.
        interleaved.push_back(static_cast<std::int16_t>(1000 + (i % 300) * 50));    // left: never silent
        interleaved.push_back(static_cast<std::int16_t>(-1000 - (i % 170) * 90));  // right: another shape
    }
    const auto stereo = bench.folder.path() / "stereo.wav";
    testing::write_pcm16_wav(stereo, fps, 2, interleaved);
    auto loading = bench.page().load_audio(stereo, cue_in, 0.0);
    bench.settle();
    // A borrowed pointer, as are `left` and `right` below; the page must keep this audio loaded
    // until the comparison loop has ended.
    const auto* audio = bench.page().timeline_waveform().get();
    ASSERT_NE(audio, nullptr);
    // The frame arithmetic of this test needs the file's own rate; after resampling, 2.5 s would
    // no longer be 120,000 frames.
    ASSERT_EQ(audio->frames_per_second, static_cast<std::int32_t>(fps));
    ASSERT_EQ(show_audio_channel_count(audio), 2);
    const auto& left = *audio->waveforms[0];
    const auto& right = *audio->waveforms[1];
    // Fatal because the loop indexes `left` up to audio_frames - 1.
    ASSERT_EQ(left.size(), audio_frames);

    bench.confirm_options(timecode_options::TIMECODE_OPTION_MULTI);
    const auto file = bench.folder.path() / "multi.wav";
    bench.pickers.script_save(file);
    bench.page().save_timecode_file_button_pressed();
    bench.settle();
    EXPECT_TRUE(bench.dialogs.shown().empty());

    const auto facts = read_wav(file);
    EXPECT_EQ(facts.format, 0xFFFEU) << "extensible header for three channels";
    EXPECT_EQ(facts.channels, 3U);
    EXPECT_EQ(facts.frames_per_second, fps);
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> head((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(head.size(), 44U);
    // In an extensible header the mask follows the valid bits, at byte 40. Its value 7 is 1 + 2 +
    // 4, front left, front right and front centre: one bit for each of the three channels.
    EXPECT_EQ(le(head, 40, 4), 7U) << "channel mask";

    const double length = bench.page().script_length();
    EXPECT_DOUBLE_EQ(length, cue_in + audio_seconds);
    debug_log log;
    // A second generator, given the rate, length and id of the page, supplies the expected
    // samples. The comparison relies on equal arguments giving equal samples.
    fsk_timecode generator(log);
    ASSERT_EQ(generator.fsk_main(static_cast<int>(fps), length, 0, bench.page().ff_id()), fsk_generation_result::ok);
    const auto& timecode = generator.timecode_waveform();
    // Fatal because the loop reads timecode[frame] for every frame of the file.
    ASSERT_EQ(facts.frames, timecode.size()) << "the file lasts as long as the timecode";
    // The file needs at least 168,000 frames, 120,000 of silence and 48,000 of audio, or the loop
    // would end before it had compared all of the audio.
    ASSERT_GT(facts.frames, cue_in_frames + audio_frames - 1);

    const auto samples = read_wav_samples(file);
    ASSERT_EQ(samples.size(), 3 * facts.frames);
    // Differences are counted and checked once after the loop, so a wrong file gives a few
    // messages instead of one for each sample.
    std::size_t loud_before_cue_in = 0;
    std::size_t show_audio_mismatches = 0;
    std::size_t timecode_mismatches = 0;
    // Frame f has its three samples at 3f, 3f + 1 and 3f + 2, so the audio begins at sample
    // 360,000.
    for (std::size_t frame = 0; frame < facts.frames; ++frame) {
        const std::int16_t ch1 = samples[3 * frame];
        const std::int16_t ch2 = samples[3 * frame + 1];
        if (frame < cue_in_frames) {
            loud_before_cue_in += (ch1 != 0 ? 1U : 0U) + (ch2 != 0 ? 1U : 0U);
        } else if (frame < cue_in_frames + audio_frames) {
            // Turns the file's frame into the audio's own: frame 120,010 is compared with sample
            // 10 of each channel.
            const std::size_t k = frame - cue_in_frames;
            show_audio_mismatches += (ch1 != left[k] ? 1U : 0U) + (ch2 != right[k] ? 1U : 0U);
        }
        // Outside the branches, because the timecode must also run before the audio starts.
        timecode_mismatches += samples[3 * frame + 2] != timecode[frame] ? 1U : 0U;
    }
    EXPECT_EQ(loud_before_cue_in, 0U) << "ch1 and ch2 are silent before the audio's cue-in";
    EXPECT_EQ(show_audio_mismatches, 0U) << "ch1 is the left channel, ch2 the right, from frame 120,000";
    EXPECT_EQ(samples[3 * cue_in_frames], left[0]);
    // The equality above would hold for two zeros as well; this rules out audio that was lost
    // already on loading.
    EXPECT_NE(samples[3 * cue_in_frames], 0) << "the audio really begins at the cue-in";
    EXPECT_EQ(timecode_mismatches, 0U) << "the last channel is the script's timecode from frame 0";
}

TEST(script_page_timecode_export_test, one_file_per_channel_asks_before_replacing_files_in_the_folder)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        timecode_bench bench;
        bench.load_audio(2.0, 0.0);
        const auto folder = bench.folder.path() / "out";
        std::filesystem::create_directory(folder);
        // Named by the export's own naming function, so this file really stands in the way of the
        // timecode channel.
        const auto fsk = folder / timecode_channel_file_name("Harbour", bench.page().ff_id(), "fsk");
        // The temporary stream closes at the end of the statement, so the three bytes are on disk
        // before the export looks at the folder.
        std::ofstream(fsk) << "old";
        bench.confirm_options(timecode_options::TIMECODE_OPTION_MULTI_MONO);
        bench.pickers.script_folder(folder);
        bench.dialogs.script(replace ? content_dialog_result::primary : close_or_dismiss);
        bench.page().save_timecode_file_button_pressed();
        bench.settle();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        const auto& asked = bench.dialogs.shown()[0];
        EXPECT_EQ(asked.title, "Replace files?");
        EXPECT_NE(asked.content.find(fsk.filename().string()), std::string::npos);
        EXPECT_EQ(asked.primary_button_text, "Replace");
        EXPECT_EQ(asked.close_button_text, "Cancel");
        // This file did not exist before, so its presence tells whether the export wrote anything
        // beyond the file it asked about.
        const auto ch1 = folder / timecode_channel_file_name("Harbour", bench.page().ff_id(), "ch1");
        EXPECT_EQ(std::filesystem::exists(ch1), replace) << "cancel writes nothing";
        // "old" is 3 bytes: the size is still 3 after a cancel and larger once the timecode has
        // replaced it.
        EXPECT_EQ(std::filesystem::file_size(fsk) > 3, replace);
        if (replace) {
            EXPECT_EQ(read_wav(ch1).channels, 1U);
            EXPECT_EQ(read_wav(fsk).channels, 1U);
        }
        EXPECT_FALSE(bench.shown().visible("timecode_file_save_progress"));
    }
}

TEST(script_page_timecode_export_test, destroying_the_page_at_each_await_writes_nothing)
{
    // The places where the export waits: for the options dialog, for the generation in the
    // background and for the save picker.
    enum class await_point { options, generation, picker };
    for (const auto point : {await_point::options, await_point::generation, await_point::picker}) {
        SCOPED_TRACE(static_cast<int>(point));
        timecode_bench bench;
        bench.load_audio(2.0, 0.0);
        // For the first point the options dialog gets no scripted answer, so it stays open and is
        // answered after the page is destroyed.
        if (point != await_point::options) {
            bench.confirm_options(timecode_options::TIMECODE_OPTION_NONE);
        }
        const auto file = bench.folder.path() / "out.wav";
        bench.page().save_timecode_file_button_pressed();
        // Running the queues once finishes the generation and opens the picker, which then waits
        // without an answer. For the generation point nothing is run, so that work is still queued
        // when the page goes.
        if (point == await_point::picker) {
            bench.background.run_all();
            bench.ui.run_until_idle();
            ASSERT_EQ(bench.pickers.open_count(), 1U);
        }
        bench.page().destroy();
        // Read after destroy(), so calls that destroy() itself makes to the view are not held
        // against the export.
        const int calls_at_destroy = bench.shown().calls;
        // The late answer reaches an export whose page is gone. Generation needs no answer;
        // settle() below runs its queued work.
        if (point == await_point::options) {
            bench.logic_dialogs.press_open(logic_dialog_result::primary);
        } else if (point == await_point::picker) {
            bench.pickers.answer_open(file);
        }
        bench.settle();
        EXPECT_EQ(bench.shown().calls, calls_at_destroy);
        // The picker was asked once where the page lived long enough to open it; at the earlier
        // points it must not open afterwards.
        EXPECT_TRUE(bench.pickers.save_requests().size() == (point == await_point::picker ? 1U : 0U));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(bench.dialogs.shown().empty());
    }
}

}  // namespace
}  // namespace Skorvan
