// The channels and file names of a timecode export for each layout, with and without show audio.

#include "design/timecode_export_plan.h"
#include "model/debug_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// Reduces the exported channels to name, cue-in frame and first sample, so that a whole layout
// compares with one equality check. Each source waveform is filled with a constant of its own,
// which lets the first sample tell which waveform landed in which channel. A second test checks
// the file names put together from title, id and channel.
struct channel_seen {
    std::string name;
    std::int64_t cue_in_frame;
    std::int16_t first_sample;
    friend bool operator==(const channel_seen&, const channel_seen&) = default;
};

std::vector<channel_seen> seen(const std::vector<wavefile_channel>& channels)
{
    std::vector<channel_seen> out;
    for (const auto& c : channels) {
        // An empty waveform reads as sample 0, a value no source here uses, so a channel without
        // its audio fails the comparison instead of being indexed past its end.
        out.push_back({c.channel_name, c.cue_in_frame, c.waveform.empty() ? std::int16_t{0} : c.waveform[0]});
    }
    return out;
}

TEST(timecode_export_plan_test, each_layout_puts_the_show_audio_at_its_cue_in_and_the_timecode_last_at_zero)
{
    debug_log log;
    audio_waveform stereo(log);
    const auto samples = [](std::int16_t v) { return std::make_shared<const std::vector<std::int16_t>>(8, v); };
    stereo.frames_per_second = 48000;
    stereo.waveforms = {samples(1), samples(2), samples(3)};  // left, right, merged
    stereo.waveform_merged_index = 2;
    const std::vector<std::int16_t> fsk(16, 9);
    struct row {
        timecode_options mode;
        const audio_waveform* audio;
        std::vector<channel_seen> expected;
    };
    // The cue-in of 2.5 s at 48000 frames per second is frame 120000, while the timecode stays at
    // frame 0. Both multi layouts expect left and right apart; only mono takes the merged samples,
    // seen as 3.
    const std::vector<row> rows{
        {TIMECODE_OPTION_NONE, nullptr, {{"fsk", 0, 9}}},
        {TIMECODE_OPTION_NONE, &stereo, {{"fsk", 0, 9}}},
        {TIMECODE_OPTION_MONO, &stereo, {{"mono", 120000, 3}, {"fsk", 0, 9}}},
        {TIMECODE_OPTION_MULTI, &stereo, {{"ch1", 120000, 1}, {"ch2", 120000, 2}, {"fsk", 0, 9}}},
        {TIMECODE_OPTION_MULTI_MONO, &stereo, {{"ch1", 120000, 1}, {"ch2", 120000, 2}, {"fsk", 0, 9}}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(seen(timecode_export_channels(r.mode, r.audio, 2.5, fsk, 48000)), r.expected) << r.mode;
    }
    // The merged waveform at index 2 does not count, so three waveforms give 2.
    EXPECT_EQ(show_audio_channel_count(&stereo), 2);
    EXPECT_EQ(show_audio_channel_count(nullptr), 0);
}

TEST(timecode_export_plan_test, files_are_named_after_the_title_the_id_and_the_channel)
{
    EXPECT_EQ(timecode_file_stem("Harbour", 513), "Harbour_513");
    EXPECT_EQ(timecode_channel_file_name("Harbour", 513, "ch1"), "Harbour_513_ch1.wav");
    EXPECT_EQ(timecode_channel_file_name("Harbour", 513, "ch2"), "Harbour_513_ch2.wav");
    EXPECT_EQ(timecode_channel_file_name("Harbour", 513, "fsk"), "Harbour_513_fsk.wav");
}

}  // namespace
}  // namespace Skorvan
