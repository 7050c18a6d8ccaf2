/*
 * Checks the WAV writer byte for byte, from the header it builds to the placing of each channel's
 * samples and its refusal of input that does not fit the format. Tests build channels, write them
 * into a folder of their own and read the whole file back; the size is asserted before samples are
 * picked out by offset. Refused writes must leave an existing target untouched and no temporary
 * behind. A last test hands the files to sox, so that agreement does not rest on this code's own
 * reading of the format.
 */
#include "firing/fsk_timecode.h"
#include "audio/wavefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

namespace fs = std::filesystem;

// Spaces only group the digits for the reader and are dropped first; after that each pair of
// digits makes one byte, and an odd last digit would be ignored.
std::vector<std::uint8_t> bytes_of_hex(std::string hex)
{
    std::erase(hex, ' ');
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// A file that cannot be opened yields an empty vector, not an error, so callers notice it through
// their size or content checks.
std::vector<std::uint8_t> read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Samples are interleaved, 16-bit and little-endian: with a 44-byte header and 2 channels, frame 1
// of channel 1 starts at 44 + (1 * 2 + 1) * 2 = 50. Nothing is bounds-checked, so assert the file
// size before calling.
std::int16_t sample(const std::vector<std::uint8_t>& file, std::size_t header, std::size_t channels, std::size_t frame, std::size_t channel)
{
    const std::size_t at = header + (frame * channels + channel) * 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8)));
}

class wavefile_test : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, which makes a nested path, so the folder is made with
        // create_directories.
        folder = fs::temp_directory_path() / ("skorvan_wav_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Counts direct entries only, and a subfolder counts as one.
    std::size_t files_in_folder() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

struct header_case {
    const char* name;
    std::size_t channels;
    std::size_t samples_each;
    const char* hex;
};

class wavefile_header : public wavefile_test, public ::testing::WithParamInterface<header_case> {};

TEST_P(wavefile_header, matches_the_golden_bytes)
{
    const header_case& c = GetParam();
    std::vector<wavefile_channel> channels;
    for (std::size_t i = 0; i < c.channels; ++i) {
        // Each channel holds its own number as its sample value, so the last sample of the file
        // tells whether the interleaving put the last channel last.
        channels.emplace_back("ch" + std::to_string(i + 1), 48000, 0.0, std::vector<std::int16_t>(c.samples_each, static_cast<std::int16_t>(i + 1)));
    }
    const fs::path file = folder / "out.wav";
    ASSERT_EQ(wavefile::write_wavefile(file, 48000, channels), 0);
    const auto golden = bytes_of_hex(c.hex);
    const auto written = read_all(file);
    ASSERT_EQ(written.size(), golden.size() + c.channels * c.samples_each * 2);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(golden.size())), golden);
    // Without samples there is nothing to read, and samples_each - 1 would wrap around to a huge
    // frame number.
    if (c.samples_each > 0) {
        EXPECT_EQ(sample(written, golden.size(), c.channels, c.samples_each - 1, c.channels - 1), static_cast<std::int16_t>(c.channels));
    }
}

INSTANTIATE_TEST_SUITE_P(
    golden, wavefile_header,
    ::testing::Values(
        header_case{"mono_one_second", 1, 48000,
                    "52494646 24770100 57415645 666d7420 10000000 0100 0100 80bb0000 00770100 0200 1000 64617461 00770100"},
        header_case{"stereo", 2, 10,
                    "52494646 4c000000 57415645 666d7420 10000000 0100 0200 80bb0000 00ee0200 0400 1000 64617461 28000000"},
        header_case{"three_channels_extensible_mask_7", 3, 10,
                    "52494646 78000000 57415645 666d7420 28000000 feff 0300 80bb0000 00650400 0600 1000 1600 1000 07000000"
                    " 01000000 00001000 800000aa 00389b71 64617461 3c000000"},
        header_case{"four_channels_mask_15", 4, 10,
                    "52494646 8c000000 57415645 666d7420 28000000 feff 0400 80bb0000 00dc0500 0800 1000 1600 1000 0f000000"
                    " 01000000 00001000 800000aa 00389b71 64617461 50000000"},
        header_case{"no_channel", 0, 0,
                    "52494646 24000000 57415645 666d7420 10000000 0100 0000 80bb0000 00000000 0000 1000 64617461 00000000"}),
    [](const ::testing::TestParamInfo<header_case>& info) { return std::string(info.param.name); });

TEST_F(wavefile_test, channels_sit_at_their_cue_in_frames_and_the_longest_sets_the_length)
{
    std::vector<wavefile_channel> channels;
    channels.emplace_back("ch1", 48000, 0.0, std::vector<std::int16_t>(48000, 100));
    channels.emplace_back("fsk", 48000, 0.5, std::vector<std::int16_t>(48000, -200));
    // 0.5 s at 48000 frames per second is frame 24000; adding the 48000 samples after it gives a
    // length of 72000 frames.
    EXPECT_EQ(channels[1].cue_in_frame, 24000);
    EXPECT_EQ(channels[1].waveform_sample_count(), 72000);
    const fs::path file = folder / "two.wav";
    ASSERT_EQ(wavefile::write_wavefile(file, 48000, channels), 0);
    const auto written = read_all(file);
    ASSERT_EQ(written.size(), 44U + 72000U * 4U);
    // These frames lie on both sides of each edge: the second channel starts at 24000 and the
    // first ends at 48000. Outside its own samples a channel must read as silence.
    for (const std::size_t frame : {0UL, 23999UL, 24000UL, 47999UL, 48000UL, 71999UL}) {
        EXPECT_EQ(sample(written, 44, 2, frame, 0), frame < 48000 ? 100 : 0) << frame;
        EXPECT_EQ(sample(written, 44, 2, frame, 1), frame >= 24000 ? -200 : 0) << frame;
    }
}

TEST_F(wavefile_test, a_negative_cue_in_cuts_the_beginning)
{
    std::vector<std::int16_t> ramp{1, 2, 3, 4, 5};
    std::vector<wavefile_channel> channels;
    // -0.002 s at 1000 frames per second is -2 frames, so samples 1 and 2 are cut and 3, 4 and 5
    // remain.
    channels.emplace_back("mono", 1000, -0.002, ramp);
    EXPECT_EQ(channels[0].cue_in_frame, -2);
    const fs::path file = folder / "cut.wav";
    ASSERT_EQ(wavefile::write_wavefile(file, 1000, channels), 0);
    const auto written = read_all(file);
    ASSERT_EQ(written.size(), 44U + 3U * 2U);
    EXPECT_EQ(sample(written, 44, 1, 0, 0), 3);
    EXPECT_EQ(sample(written, 44, 1, 2, 0), 5);
}

TEST_F(wavefile_test, a_failed_write_leaves_the_old_file_and_no_temporary)
{
    const fs::path file = folder / "keep.wav";
    std::ofstream(file) << "old content";

    struct refusal {
        const char* why;
        int rate;
        double cue_in;
        std::size_t channels;
    };
    // The third case needs its three channels: the cue-in is 1,000,032,000 frames, which fits 32
    // bits, but at 6 bytes a frame the data comes to about 6.0 GB. Two channels would need about
    // 4.0 GB and still fit.
    const refusal cases[] = {
        {"unplaceable cue-in", 48000, std::numeric_limits<double>::quiet_NaN(), 1},
        {"cue-in beyond 32-bit frames", 48000, 1e6, 1},
        {"data size past 4 GiB", 48000, 20'834.0, 3},
        {"frame rate 0", 0, 0.0, 1},
    };
    for (const refusal& r : cases) {
        std::vector<wavefile_channel> channels;
        for (std::size_t i = 0; i < r.channels; ++i) {
            channels.emplace_back("ch", 48000, r.cue_in, std::vector<std::int16_t>{1});
        }
        EXPECT_EQ(wavefile::write_wavefile(file, r.rate, channels), -1) << r.why;
        EXPECT_EQ(read_all(file), bytes_of_hex("6f6c6420636f6e74656e74")) << r.why;
    }

    // These two targets fail in the file system although the channel data is valid: one is an
    // existing folder, the other lies in a folder that does not exist.
    const fs::path a_folder = folder / "sub";
    fs::create_directory(a_folder);
    std::vector<wavefile_channel> one;
    one.emplace_back("ch", 48000, 0.0, std::vector<std::int16_t>(100, 7));
    EXPECT_EQ(wavefile::write_wavefile(a_folder, 48000, one), -1) << "cannot replace a folder";
    EXPECT_EQ(wavefile::write_wavefile(folder / "missing" / "x.wav", 48000, one), -1);
    EXPECT_EQ(files_in_folder(), 2U) << "only the old file and the folder: no temporary left behind";

    // The same channel written to a usable path replaces the old file: 100 samples make 200 bytes
    // after the 44-byte header.
    ASSERT_EQ(wavefile::write_wavefile(file, 48000, one), 0);
    EXPECT_EQ(read_all(file).size(), 44U + 200U);
}

TEST(wavefile, header_sizes_stop_at_the_32_bit_fields)
{
    // The size field counts the file less its first 8 bytes, so one channel adds 36 to 2 bytes per
    // sample. That sum is even, and the largest that fits is 0xFFFFFFFE, which the last check
    // reads back.
    EXPECT_TRUE(wavefile::header(48000, 1, fsk_timecode::max_track_samples).has_value());
    EXPECT_FALSE(wavefile::header(48000, 1, fsk_timecode::max_track_samples + 1).has_value());
    // Three channels take 6 bytes a frame and the longer header counts for 60, so this is one
    // frame more than fits.
    EXPECT_FALSE(wavefile::header(48000, 3, (0xFFFFFFFFULL - 60) / 6 + 1).has_value());
    EXPECT_FALSE(wavefile::header(48000, 40000, 1).has_value()) << "bytes per frame past 16 bits";
    const auto largest = wavefile::header(48000, 1, fsk_timecode::max_track_samples);
    // The top byte is widened to unsigned before the shift, because 0xFF shifted by 24 does not
    // fit a signed int.
    EXPECT_EQ((*largest)[4] | ((*largest)[5] << 8) | ((*largest)[6] << 16) | (static_cast<std::uint32_t>((*largest)[7]) << 24),
              0xFFFFFFFFU - 1U);
}

// A standard reader must accept the files, the extensible header included.
TEST_F(wavefile_test, sox_reads_the_written_files)
{
    // A machine without sox fails here instead of skipping, so the check cannot drop out
    // unnoticed.
    ASSERT_EQ(std::system("command -v sox > /dev/null 2>&1"), 0) << "sox is not installed (scripts/setup installs it)";
    debug_log log;
    fsk_timecode generator(log);
    ASSERT_EQ(generator.fsk_main(48000, 1.0, 0, 7), fsk_generation_result::ok);
    for (const std::size_t count : {1UL, 2UL, 3UL, 4UL}) {
        std::vector<wavefile_channel> channels;
        for (std::size_t i = 0; i < count; ++i) {
            channels.emplace_back("ch", 48000, 0.25 * static_cast<double>(i), generator.timecode_waveform());
        }
        const fs::path file = folder / ("sox_" + std::to_string(count) + ".wav");
        ASSERT_EQ(wavefile::write_wavefile(file, 48000, channels), 0);

        // Error output is merged into the pipe so that a failed check prints what sox complained
        // about.
        const std::string command = "sox --i '" + file.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        // Reading to the end before pclose lets sox finish its output, so the status is that of a
        // complete run.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        const int status = ::pclose(pipe);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("Channels       : " + std::to_string(count)), std::string::npos) << output;
        EXPECT_NE(output.find("Sample Rate    : 48000"), std::string::npos) << output;
        EXPECT_NE(output.find("Precision      : 16-bit"), std::string::npos) << output;
        // Each further channel starts 0.25 s, or 12000 frames, later, and the last one sets the
        // length: four channels of 48000 samples give 84000 frames.
        const std::size_t frames = 48000 + 12000 * (count - 1);
        EXPECT_NE(output.find("= " + std::to_string(frames) + " samples"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace Skorvan
