/*
 * Feeds queues of integer samples to a resampler and compares the floats it renders with the same
 * samples divided by 32768. A read position moves through the queue by the set speed for each
 * output frame, a frame being one sample per channel. Positions between two frames are
 * interpolated, and positions past the queue's end give silence. Each render also returns how many
 * queued frames came to their end, and the tests check that number along with the sound.
 */
#include "platform/audio_speed_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Skorvan {
namespace {

// `samples` counts single values over all channels, so 8 samples of a two-channel resampler are 4
// steps in time. The finished count is that of this one call and overwrites what the caller held
// before.
std::vector<float> render(audio_speed_resampler& resampler, std::size_t samples, std::size_t* finished = nullptr)
{
    // The fill of -9 lies outside the range of scaled samples, so a sample that render leaves
    // unwritten fails the comparison, even where silence is expected.
    std::vector<float> out(samples, -9.0F);
    const std::size_t done = resampler.render(out);
    if (finished != nullptr) {
        *finished = done;
    }
    return out;
}

std::vector<float> scaled(const std::vector<float>& values)
{
    std::vector<float> result;
    for (const float v : values) {
        result.push_back(v / 32768.0F);
    }
    return result;
}

TEST(audio_speed_resampler, at_speed_one_the_frames_play_unchanged_and_then_silence)
{
    audio_speed_resampler resampler(2);
    resampler.add_frame({100, -100, 200, -200});
    resampler.add_frame({-32768, 32767});
    std::size_t finished = 0;
    // Three stereo frames are queued and four are asked for, so the last pair must be written as
    // zeros.
    EXPECT_EQ(render(resampler, 8, &finished), scaled({100, -100, 200, -200, -32768, 32767, 0, 0}));
    EXPECT_EQ(finished, 2U);
    EXPECT_EQ(resampler.queued_frames(), 0U);
}

TEST(audio_speed_resampler, a_frame_counts_as_played_once_its_last_sample_is_out)
{
    audio_speed_resampler resampler(1);
    resampler.add_frame({1, 2, 3});
    resampler.add_frame({4, 5, 6});
    std::size_t finished = 0;
    render(resampler, 2, &finished);
    EXPECT_EQ(finished, 0U);
    render(resampler, 1, &finished);
    // The count covers one call, not the total: the third sample ends the first queued frame here,
    // and the render below reports 1 again for the second frame, not 2.
    EXPECT_EQ(finished, 1U);
    render(resampler, 3, &finished);
    EXPECT_EQ(finished, 1U);
}

TEST(audio_speed_resampler, skipped_frames_count_as_consumed_and_finish_their_queued_frames_at_the_next_render)
{
    audio_speed_resampler resampler(1);
    resampler.add_frame({1, 2, 3});
    resampler.add_frame({4, 5, 6});
    resampler.set_speed(0.5);
    render(resampler, 1);
    // One output sample at speed 0.5 moves the position by half a frame, although the sample
    // itself was read at position 0.
    EXPECT_DOUBLE_EQ(resampler.consumed_frames(), 0.5);

    resampler.skip(3);  // from half-way between 1 and 2 to half-way between 4 and 5
    std::size_t finished = 0;
    resampler.set_speed(1.0);
    // The skip moves the position from 0.5 to 3.5, half-way between the samples 4 and 5, which
    // gives 4.5. Rendering it at speed 1 then brings the consumed count to 4.5.
    EXPECT_EQ(render(resampler, 1, &finished), scaled({4.5F}));
    EXPECT_EQ(finished, 1U) << "the first frame was passed over to its end";
    EXPECT_DOUBLE_EQ(resampler.consumed_frames(), 4.5);

    resampler.skip(10);  // past the queue's end: what is queued, no more
    render(resampler, 1, &finished);
    EXPECT_EQ(finished, 1U);
    // Only 1.5 frames were left after 4.5, so a skip of 10 stops at 6. The silent sample rendered
    // after it adds nothing.
    EXPECT_DOUBLE_EQ(resampler.consumed_frames(), 6.0);
    resampler.reset();
    EXPECT_DOUBLE_EQ(resampler.consumed_frames(), 0.0);
}

TEST(audio_speed_resampler, slower_speeds_interpolate_between_frames_and_across_queued_frames)
{
    audio_speed_resampler resampler(1);
    resampler.set_speed(0.5);
    resampler.add_frame({0, 100});
    resampler.add_frame({200, 300});
    // Half steps read the positions 0, 0.5, 1 and so on up to 3. The 150 lies between the last
    // sample of one queued frame and the first of the next, so the seam must not be heard.
    EXPECT_EQ(render(resampler, 7), scaled({0, 50, 100, 150, 200, 250, 300}));
}

TEST(audio_speed_resampler, faster_speeds_skip_frames)
{
    audio_speed_resampler resampler(1);
    resampler.set_speed(2.0);
    resampler.add_frame({0, 1, 2, 3, 4, 5, 6, 7});
    std::size_t finished = 0;
    // The positions read are 0, 2, 4 and 6. The fifth would be 8, one past the last sample, so it
    // is silent.
    EXPECT_EQ(render(resampler, 5, &finished), scaled({0, 2, 4, 6, 0}));
    EXPECT_EQ(finished, 1U);
}


class audio_speed_resampler_pace_test : public ::testing::TestWithParam<double> {};

TEST_P(audio_speed_resampler_pace_test, queued_quanta_last_their_length_divided_by_the_speed)
{
    constexpr std::size_t quantum = 4800;
    audio_speed_resampler resampler(2);
    resampler.set_speed(GetParam());
    for (int i = 0; i < 48; ++i) {
        resampler.add_frame(audio_frame(quantum * 2, 1000));
    }
    // For example, 48 * 4800 = 230400 frames last 240000 output frames at 0.96, and 221539 at 1.04
    // after rounding up.
    const auto expected = static_cast<std::size_t>(std::ceil(48.0 * quantum / GetParam()));
    std::size_t finished = 0;
    // Stops two output frames short of the computed length, where something must still be
    // unplayed. The four frames rendered next cross the end, which leaves two frames of tolerance
    // on either side for rounding in the position.
    render(resampler, (expected - 2) * 2, &finished);
    EXPECT_LT(finished, 48U);
    std::size_t rest = 0;
    render(resampler, 4 * 2, &rest);
    EXPECT_EQ(finished + rest, 48U);
}

INSTANTIATE_TEST_SUITE_P(speeds, audio_speed_resampler_pace_test, ::testing::Values(0.96, 0.998, 1.0, 1.02, 1.04));

TEST(audio_speed_resampler, reset_drops_the_queue_and_a_standing_speed_holds_still)
{
    audio_speed_resampler resampler(1);
    resampler.add_frame({10, 20, 30});
    resampler.reset();
    EXPECT_EQ(resampler.queued_frames(), 0U);
    EXPECT_EQ(render(resampler, 2), scaled({0, 0}));

    resampler.add_frame({10, 20});
    resampler.set_speed(-1.0);
    std::size_t finished = 0;
    // A negative speed does not play backwards: the position stays on the first sample, which
    // repeats, and the queued frame never finishes.
    EXPECT_EQ(render(resampler, 3, &finished), scaled({10, 10, 10}));
    EXPECT_EQ(finished, 0U);
}

TEST(audio_speed_resampler, an_empty_frame_counts_as_played_at_once)
{
    audio_speed_resampler resampler(2);
    resampler.add_frame({});
    resampler.add_frame({7, 8});
    std::size_t finished = 0;
    EXPECT_EQ(render(resampler, 2, &finished), scaled({7, 8}));
    // The empty frame and the frame {7, 8} both end within this one render.
    EXPECT_EQ(finished, 2U);
}

}  // namespace
}  // namespace Skorvan
