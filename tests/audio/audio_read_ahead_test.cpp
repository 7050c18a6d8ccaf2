/*
 * Checks that reading a file through the read-ahead gives back exactly the samples written to it,
 * and that the decoder can be used directly again once the reader is gone. The fixture opens the
 * decoder on a stereo ramp, and each test lends it to a reader of its own.
 */
#include "audio/audio_read_ahead.h"

#include "support/audio_test_files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Skorvan {
namespace {

class audio_read_ahead_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            // The ramp repeats after 30011 samples, which fits 16 bits and shares no factor with a
            // power-of-two block size, so a lost or repeated block shows.
            samples_[i] = static_cast<std::int16_t>(i % 30011);
        }
        testing::write_pcm16_wav(folder_ / "ramp.wav", 48000, 2, samples_);
        ASSERT_EQ(decoder_.open(folder_ / "ramp.wav", 48000), 0);
    }

    testing::temporary_folder folder_;
    std::vector<std::int16_t> samples_ = std::vector<std::int16_t>(2 * 100000);
    audio_file_decoder decoder_;
};

TEST_F(audio_read_ahead_test, the_blocks_hold_every_frame_in_order_and_then_the_end)
{
    audio_read_ahead reader(decoder_, 4096);
    std::vector<std::int16_t> read;
    for (auto block = reader.next(); !block.empty(); block = reader.next()) {
        EXPECT_EQ(block.size() % 2, 0U);
        read.insert(read.end(), block.begin(), block.end());
    }
    EXPECT_EQ(read, samples_);
    EXPECT_TRUE(reader.next().empty());
}

TEST_F(audio_read_ahead_test, a_reader_that_stops_early_ends_the_decoding)
{
    {
        // The inner scope destroys the reader before the decoder is read directly.
        audio_read_ahead reader(decoder_, 1024);
        ASSERT_FALSE(reader.next().empty());
    }
    // The decoder is the caller's again and carries on where the read-ahead left it.
    std::vector<std::int16_t> rest(2 * 1024);
    EXPECT_GT(decoder_.read_frames(rest), 0U);
}

}  // namespace
}  // namespace Skorvan
