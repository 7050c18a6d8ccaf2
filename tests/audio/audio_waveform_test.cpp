/*
 * Loads audio files into a waveform and checks the decoded channels, the merged channel and the
 * scaled-down view built from them. One fixture loads a known stereo pattern that its tests
 * compare frame by frame; the others write or encode a file, load it and look at the result code
 * and the recorded frames. A successful load returns 0 and builds a first view, which create_view
 * then replaces. A failed load returns -1 and has to leave nothing behind, even after an earlier
 * good one.
 */
#include "audio/audio_waveform.h"

#include "model/debug_log.h"
#include "support/audio_test_files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::temporary_folder;
using testing::write_pcm16_wav;

// A count of frames, not samples: 2 x 48000. Stereo data holds twice as many samples.
constexpr std::uint32_t two_seconds = 96000;

// A stereo pattern whose every frame can be told apart, with the worked examples at fixed frames.
std::vector<std::int16_t> stereo_pattern(std::uint32_t frames)
{
    std::vector<std::int16_t> samples(frames * 2U);
    for (std::uint32_t f = 0; f < frames; ++f) {
        // The left channel climbs from -10000 to 9999 and the right falls from 0 to -2328. Their
        // different periods, 20000 and 777 frames, make swapped channels or shifted frames
        // visible.
        samples[2 * f] = static_cast<std::int16_t>(static_cast<std::int32_t>(f % 20000) - 10000);
        samples[2 * f + 1] = static_cast<std::int16_t>(-static_cast<std::int32_t>(f % 777) * 3);
    }
    // Writes without a bounds check, so the pattern needs at least the five frames set below.
    const auto set = [&](std::uint32_t f, std::int16_t left, std::int16_t right) {
        samples[2 * f] = left;
        samples[2 * f + 1] = right;
    };
    set(0, 1000, -3);
    set(1, -1001, 0);  // the average truncates toward zero
    set(2, -32768, -32768);
    set(3, 32767, 32767);
    set(4, 16384, -32768);
    return samples;
}

class stereo_waveform_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples_ = stereo_pattern(two_seconds);
        write_pcm16_wav(folder_ / "stereo.wav", 48000, 2, samples_);
        ASSERT_EQ(waveform_.load_waveform(folder_ / "stereo.wav"), 0);
    }

    std::int16_t sample(std::uint32_t frame, int channel) const { return samples_[2 * frame + channel]; }

    temporary_folder folder_;
    // Declared before waveform_, which is constructed from it; members are initialized in
    // declaration order.
    debug_log log_;
    audio_waveform waveform_{log_};
    std::vector<std::int16_t> samples_;
};

TEST_F(stereo_waveform_test, two_seconds_of_stereo_give_two_channels_and_a_merged_one)
{
    EXPECT_EQ(waveform_.frames_per_second, 48000);
    EXPECT_DOUBLE_EQ(waveform_.audio_duration, 2.0);
    EXPECT_EQ(waveform_.frames_recorded, two_seconds);
    EXPECT_DOUBLE_EQ(waveform_.recorded_frame_time, 2.0 / 96000);
    EXPECT_EQ(waveform_.waveform_merged_index, 2);
    ASSERT_EQ(waveform_.waveforms.size(), 3U);
    for (const auto& channel : waveform_.waveforms) {
        EXPECT_EQ(channel->size(), two_seconds);
    }
}

TEST_F(stereo_waveform_test, every_frame_lands_in_its_channel_and_the_merged_channel_is_the_truncated_mean)
{
    const auto& left = *waveform_.waveforms[0];
    const auto& right = *waveform_.waveforms[1];
    const auto& merged = *waveform_.waveforms[2];
    // Worked by hand: (1000 - 3) / 2 = 498.5 gives 498, and -1001 / 2 = -500.5 gives -500, where
    // rounding down would give -501. The two full-scale frames below add up to -65536 and 65534,
    // so the sum needs more than 16 bits.
    EXPECT_EQ(merged[0], 498);
    EXPECT_EQ(merged[1], -500);
    EXPECT_EQ(merged[2], -32768);
    EXPECT_EQ(merged[3], 32767);
    std::uint32_t mismatches = 0;
    for (std::uint32_t f = 0; f < two_seconds; ++f) {
        const auto expected_merged = static_cast<std::int16_t>((sample(f, 0) + sample(f, 1)) / 2);
        // Counting mismatches gives one failure at the end instead of up to 96000 messages.
        mismatches += left[f] != sample(f, 0) || right[f] != sample(f, 1) || merged[f] != expected_merged;
    }
    EXPECT_EQ(mismatches, 0U);
}

TEST_F(stereo_waveform_test, the_load_builds_a_full_resolution_view)
{
    // One point more than there are frames: the view ends with an extra silent point.
    EXPECT_EQ(waveform_.frames_recorded_view, two_seconds + 1);
    ASSERT_EQ(waveform_.waveforms_view.size(), 3U);
    EXPECT_FLOAT_EQ(waveform_.waveforms_view[0][0], 1000.0F / 32768.0F);
}

TEST_F(stereo_waveform_test, a_view_finer_than_one_frame_keeps_every_frame_and_one_silent_point)
{
    // A third of a frame per point asks for more detail than was recorded, so the view stays at
    // one point per frame plus the closing one, 96001 in all.
    waveform_.create_view(waveform_.recorded_frame_time / 3);
    EXPECT_EQ(waveform_.frames_recorded_view, two_seconds + 1);
    // The point time is the whole duration divided by the number of points, the silent one
    // included, so it is slightly shorter than a recorded frame.
    EXPECT_DOUBLE_EQ(waveform_.recorded_frame_time_view, 2.0 / (two_seconds + 1));
    for (const auto& view : waveform_.waveforms_view) {
        ASSERT_EQ(view.size(), two_seconds + 1);
        EXPECT_EQ(view.back(), 0.0F);
    }
    // Samples are scaled by 1/32768: -32768 becomes -1 and 16384 becomes 0.5. Both are exact in a
    // float, so plain equality holds here.
    EXPECT_EQ(waveform_.waveforms_view[0][2], -1.0F);
    EXPECT_EQ(waveform_.waveforms_view[0][4], 0.5F);
    EXPECT_EQ(waveform_.waveforms_view[1][4], -1.0F);
    EXPECT_FLOAT_EQ(waveform_.waveforms_view[1][12345], sample(12345, 1) * 3.0517578125e-05F);
}

TEST_F(stereo_waveform_test, a_view_of_one_point_per_hundred_frames_picks_every_hundredth_sample)
{
    // The step is cut down to whole frames: 100.5 becomes 100, which gives 96000 / 100 = 960
    // points and the silent one. Keeping the fraction would give only about 955.
    waveform_.create_view(waveform_.recorded_frame_time * 100.5);
    EXPECT_EQ(waveform_.frames_recorded_view, 961U);
    const auto& left = waveform_.waveforms_view[0];
    ASSERT_EQ(left.size(), 961U);
    EXPECT_EQ(left[960], 0.0F);
    for (std::uint32_t i = 0; i < 960; ++i) {
        ASSERT_FLOAT_EQ(left[i], sample(i * 100, 0) / 32768.0F) << "view point " << i;
    }
    // The merged view also takes the single sample at the step, 498 from frame 0, and not a mean
    // over the hundred frames.
    EXPECT_FLOAT_EQ(waveform_.waveforms_view[2][0], 498.0F / 32768.0F);
}

TEST_F(stereo_waveform_test, a_view_coarser_than_the_audio_or_invalid_still_gives_a_point)
{
    // Ten seconds is longer than the audio, 1e300 is far beyond any integer frame count, and a
    // negative number or NaN is no duration at all. Each must still leave the first sample as the
    // first point.
    for (const double seconds : {10.0, 1e300, -1.0, std::nan("")}) {
        waveform_.create_view(seconds);
        EXPECT_GE(waveform_.frames_recorded_view, 1U) << seconds;
        EXPECT_EQ(waveform_.waveforms_view[0].size(), waveform_.frames_recorded_view) << seconds;
        EXPECT_FLOAT_EQ(waveform_.waveforms_view[0][0], 1000.0F / 32768.0F) << seconds;
    }
}

TEST(audio_waveform_load, audio_at_another_rate_is_decoded_to_48000_frames_per_second)
{
    temporary_folder folder;
    // 88200 mono frames at 44100 per second last two seconds, so the load must come out at 96000
    // frames.
    std::vector<std::int16_t> mono(88200, 2000);
    write_pcm16_wav(folder / "mono.wav", 44100, 1, mono);
    debug_log log;
    audio_waveform waveform(log);
    ASSERT_EQ(waveform.load_waveform(folder / "mono.wav"), 0);
    EXPECT_EQ(waveform.frames_per_second, 48000);
    EXPECT_EQ(waveform.frames_recorded, two_seconds);
    // The merged channel follows the recorded ones, so a mono file has it at index 1 and holds two
    // channels.
    EXPECT_EQ(waveform.waveform_merged_index, 1);
    ASSERT_EQ(waveform.waveforms.size(), 2U);
    // Away from the filter's edges a constant level stays constant, and mono merges to itself.
    EXPECT_NEAR((*waveform.waveforms[0])[48000], 2000, 2);
    EXPECT_EQ((*waveform.waveforms[1])[48000], (*waveform.waveforms[0])[48000]);
}

// One format to try. The extension of the file name also becomes the name of the test, so it has
// to be unique among the cases.
struct compressed_case {
    const char* file_name;
    const char* codec_options;
};

class compressed_audio_test : public ::testing::TestWithParam<compressed_case> {};

TEST_P(compressed_audio_test, a_tone_in_the_format_loads_as_stereo_at_48000)
{
    temporary_folder folder;
    const auto file = folder / GetParam().file_name;
    // A missing tool or encoder fails the test instead of skipping it, so a format cannot go
    // untested unnoticed.
    if (!testing::make_tone_file_with_ffmpeg(file, 44100, 2, 1.0, GetParam().codec_options)) {
        FAIL() << "the ffmpeg tool could not make " << GetParam().file_name << " (scripts/setup installs ffmpeg)";
    }
    debug_log log;
    audio_waveform waveform(log);
    ASSERT_EQ(waveform.load_waveform(file), 0);
    EXPECT_EQ(waveform.frames_per_second, 48000);
    EXPECT_EQ(waveform.waveform_merged_index, 2);
    // Lossy formats carry some encoder padding in their reported length.
    EXPECT_NEAR(waveform.audio_duration, 1.0, 0.1);
    EXPECT_EQ(waveform.frames_recorded, static_cast<std::uint32_t>(48000 * waveform.audio_duration));
    // Summed as a double because the total passes 32 bits: 24000 squares averaging 2048 x 2048
    // come to about 1e11.
    double energy = 0.0;
    const auto& left = *waveform.waveforms[0];
    // Only the middle half second is measured, which keeps encoder padding and edge effects out of
    // the level.
    for (std::uint32_t f = 12000; f < 36000; ++f) {
        energy += static_cast<double>(left[f]) * left[f];
    }
    // The generated sine peaks at 1/8 of full scale and loses 3 dB when spread to two channels:
    // an RMS near 4096 / 2.
    EXPECT_NEAR(std::sqrt(energy / 24000), 2048, 200);
}

INSTANTIATE_TEST_SUITE_P(formats, compressed_audio_test,
                         ::testing::Values(compressed_case{"tone.mp3", "-c:a libmp3lame -b:a 128k"},
                                           compressed_case{"tone.m4a", "-c:a aac -b:a 128k"},
                                           compressed_case{"tone.flac", "-c:a flac"},
                                           compressed_case{"tone.ogg", "-c:a libvorbis"},
                                           compressed_case{"tone.wav", "-c:a pcm_s16le"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "tone.mp3" is cut after the dot to "mp3".
                             std::string name = info.param.file_name;
                             return name.substr(name.find('.') + 1);
                         });

class unreadable_audio_test : public ::testing::Test {
protected:
    void write_bytes(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a load opens the file. Binary mode keeps them unchanged on every platform.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    void expect_refused(const std::string& name)
    {
        // A fresh waveform for each file, so nothing from an earlier load can affect the checks.
        audio_waveform waveform(log_);
        EXPECT_EQ(waveform.load_waveform(folder_ / name), -1) << name;
        EXPECT_TRUE(waveform.waveforms.empty()) << name;
        EXPECT_TRUE(waveform.waveforms_view.empty()) << name;
        EXPECT_EQ(waveform.frames_recorded, 0U) << name;
    }

    temporary_folder folder_;
    debug_log log_;
};

TEST_F(unreadable_audio_test, missing_empty_and_foreign_files_are_refused)
{
    expect_refused("missing.mp3");
    write_bytes("empty.wav", "");
    expect_refused("empty.wav");
    write_bytes("notes.mp3", std::string(4000, 'x'));
    expect_refused("notes.mp3");
    std::string noise(20000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // Gives the same scattered bytes on every run, beginning 13, 151, 38, so a failure can be
        // repeated.
        noise[i] = static_cast<char>((i * 7919U + 13U) % 251U);
    }
    write_bytes("noise.m4a", noise);
    expect_refused("noise.m4a");
}

TEST_F(unreadable_audio_test, a_name_is_always_a_local_file_never_a_protocol)
{
    std::vector<std::int16_t> samples(9600, 100);
    // The part before the colon looks like a protocol prefix, yet the file must load: 9600 samples
    // in two channels are 4800 frames.
    write_pcm16_wav(folder_ / "show:final.wav", 48000, 2, samples);
    audio_waveform waveform(log_);
    EXPECT_EQ(waveform.load_waveform(folder_ / "show:final.wav"), 0);
    EXPECT_EQ(waveform.frames_recorded, 4800U);
    EXPECT_EQ(waveform.load_waveform("http://127.0.0.1:9/show.mp3"), -1);
    // The file behind the prefix exists and has just loaded, so a refusal here means the prefix
    // was not acted on.
    EXPECT_EQ(waveform.load_waveform("concat:" + (folder_ / "show:final.wav").string()), -1);
}

TEST_F(unreadable_audio_test, a_file_without_frames_or_channels_is_refused)
{
    write_pcm16_wav(folder_ / "no_frames.wav", 48000, 2, {});
    expect_refused("no_frames.wav");
    std::vector<std::int16_t> samples(4800, 100);
    // The samples are there, but the header gives zero channels, so no frame size can be worked
    // out from it.
    write_pcm16_wav(folder_ / "no_channels.wav", 48000, 0, samples);
    expect_refused("no_channels.wav");
}

TEST_F(unreadable_audio_test, a_load_that_fails_after_a_good_one_leaves_the_waveform_empty)
{
    std::vector<std::int16_t> samples(9600, 100);
    write_pcm16_wav(folder_ / "good.wav", 48000, 2, samples);
    audio_waveform waveform(log_);
    ASSERT_EQ(waveform.load_waveform(folder_ / "good.wav"), 0);
    EXPECT_EQ(waveform.load_waveform(folder_ / "missing.wav"), -1);
    EXPECT_TRUE(waveform.waveforms.empty());
    // The frame rate is reset too, not just the channels.
    EXPECT_EQ(waveform.frames_per_second, 0);
}

TEST_F(unreadable_audio_test, a_cut_wav_file_loads_the_frames_that_are_there)
{
    std::vector<std::int16_t> samples(two_seconds * 2U, 1234);
    write_pcm16_wav(folder_ / "cut.wav", 48000, 2, samples);
    const auto whole_size = std::filesystem::file_size(folder_ / "cut.wav");
    // The whole file holds 96000 frames of 4 bytes. Taking 192000 bytes off the end removes 48000
    // of them and leaves the header as it was.
    std::filesystem::resize_file(folder_ / "cut.wav", whole_size - two_seconds * 2U);  // the second half gone

    audio_waveform waveform(log_);
    ASSERT_EQ(waveform.load_waveform(folder_ / "cut.wav"), 0);
    ASSERT_EQ(waveform.frames_recorded, two_seconds / 2);
    // Each remaining frame must hold the written value, so a tail filled with silence would fail.
    EXPECT_EQ(std::count(waveform.waveforms[0]->begin(), waveform.waveforms[0]->end(), 1234), two_seconds / 2);
}

TEST_F(unreadable_audio_test, a_cut_mp3_keeps_its_promised_length_with_silence_after_the_cut)
{
    const auto whole = folder_ / "whole.mp3";
    if (!testing::make_tone_file_with_ffmpeg(whole, 48000, 2, 2.0, "-c:a libmp3lame")) {
        FAIL() << "the ffmpeg tool could not make an MP3 file (scripts/setup installs ffmpeg with its MP3 encoder)";
    }
    // The header still promises two seconds; only the first half of the data is left.
    std::filesystem::copy_file(whole, folder_ / "cut.mp3");
    std::filesystem::resize_file(folder_ / "cut.mp3", std::filesystem::file_size(whole) / 2);

    audio_waveform waveform(log_);
    ASSERT_EQ(waveform.load_waveform(folder_ / "cut.mp3"), 0);
    // A lower bound only, since encoder padding can make the file longer than two seconds.
    EXPECT_GE(waveform.frames_recorded, two_seconds);
    const auto& left = *waveform.waveforms[0];
    const auto loud = [&](std::uint32_t from, std::uint32_t to) {
        return std::any_of(left.begin() + from, left.begin() + to, [](std::int16_t s) { return s > 1000; });
    };
    // The cut falls near frame 48000. Both ranges keep well away from it, because half the bytes
    // is only roughly half the frames.
    EXPECT_TRUE(loud(10000, 30000));
    EXPECT_FALSE(loud(60000, waveform.frames_recorded));
}

TEST_F(unreadable_audio_test, a_file_claiming_far_more_audio_than_it_holds_is_refused)
{
    const auto file = folder_ / "claims_hours.mp3";
    if (!testing::make_tone_file_with_ffmpeg(file, 48000, 2, 1.0, "-c:a libmp3lame")) {
        FAIL() << "the ffmpeg tool could not make an MP3 file (scripts/setup installs ffmpeg with its MP3 encoder)";
    }
    // The frame count of the encoder's summary frame, raised to about 80 minutes.
    std::string bytes;
    {
        // The inner scope closes the file before it is rewritten under the same name.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto tag = bytes.find("Info");
    if (tag == std::string::npos) {
        tag = bytes.find("Xing");
    }
    ASSERT_NE(tag, std::string::npos);
    const std::uint32_t frames = 200000;
    for (int i = 0; i < 4; ++i) {
        // The count follows the 4-byte tag and 4 bytes of flags, highest byte first: 200000 is
        // written as 00 03 0D 40. At 1152 samples a frame that claims 4800 seconds.
        bytes[tag + 8 + i] = static_cast<char>((frames >> (24 - 8 * i)) & 0xFFU);
    }
    write_bytes("claims_hours.mp3", bytes);
    expect_refused("claims_hours.mp3");
}

}  // namespace
}  // namespace Skorvan
