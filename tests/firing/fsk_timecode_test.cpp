/*
 * Checks the timecode generator at three levels: the bytes of a frame, the samples of a single bit
 * tone, and whole tracks. Frames and tones are compared with fixed bytes and an ideal sine, while
 * tracks go through the test demodulator and must come back as the same fields at the expected
 * samples. The remaining tests cover the limits: a track that ends inside a frame, tracks too
 * short for one bit, refused arguments and the asynchronous call. A `fsk_timecode` keeps its last
 * waveform, so each track is read from the generator after the call that made it.
 */
#include "firing/fsk_timecode.h"
#include "firing/fsk_timecode_frame.h"

#include "fsk_demodulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>
#include <vector>

namespace Skorvan {
namespace {

TEST(fsk_timecode_frame, manchester_codes_each_bit_as_a_pair)
{
    struct coded {
        std::uint8_t byte;
        std::array<std::uint8_t, 2> expected;
    };
    // Each bit becomes two, 1 as 10 and 0 as 01, highest first. For 0x38, or 0011 1000, that gives
    // 01 01 10 10 and 10 01 01 01, which is 0x5A and 0x95.
    for (const coded c : {coded{0x00, {0x55, 0x55}}, coded{0x01, {0x55, 0x56}}, coded{0xE8, {0xA9, 0x95}},
                          coded{0xFF, {0xAA, 0xAA}}, coded{0x38, {0x5A, 0x95}}}) {
        EXPECT_EQ(fsk_timecode_frame::manchester(c.byte), c.expected) << int{c.byte};
    }
}

TEST(fsk_timecode_frame, the_worked_frame_comes_out_bit_for_bit)
{
    // After the nine preamble bytes come the flags as four 0x55, the id 0x0102 as 55 56 55 59, the
    // time 1000 (0x3E8) ending in 55 5A A9 95, and the checksum 0x38A4 as 5A 95 99 65.
    const fsk_timecode_frame::bytes expected = {0xAA, 0x55, 0xA9, 0x55, 0xAA, 0x55, 0x95, 0xAA, 0xCC, 0x55,
                                                0x55, 0x55, 0x55, 0x55, 0x56, 0x55, 0x59, 0x55, 0x55, 0x55,
                                                0x55, 0x55, 0x5A, 0xA9, 0x95, 0x5A, 0x95, 0x99, 0x65};
    EXPECT_EQ(fsk_timecode_frame::build(0, 0x0102, 1000), expected);
    EXPECT_EQ(fsk_timecode_frame::checksum(0, 0x0102, 1000), 0x38A4);
}

TEST(fsk_timecode_frame, the_coded_part_never_holds_the_preamble_end_marker)
{
    // 0xCC is 11 00 11 00, and Manchester code never produces the pairs 11 or 00. The inputs are
    // full of 0xCC and 0x33 to show that even such raw values do not get through. The check starts
    // at byte 9 because the preamble itself ends in 0xCC.
    for (const std::uint32_t time : {0U, 0xCCCCCCCCU, 0x33333333U, 0xFFFFFFFFU}) {
        const auto frame = fsk_timecode_frame::build(0xCCCC, 0x3333, time);
        for (std::size_t i = 9; i < frame.size(); ++i) {
            EXPECT_NE(frame[i], 0xCC);
        }
    }
}

struct tone_case {
    int rate;
    double frequency;
    std::size_t samples;
};

TEST(fsk_timecode, a_bit_tone_is_a_sine_stepping_360_f_over_F_from_phase_zero)
{
    // The sample counts are the rate divided by 400, rounded down, so 44100 Hz gives 110 and not
    // 110.25.
    for (const tone_case c : {tone_case{48000, 4400.0, 120}, tone_case{48000, 4800.0, 120}, tone_case{44100, 4400.0, 110},
                              tone_case{44100, 4800.0, 110}, tone_case{96000, 4800.0, 240}}) {
        const auto tone = fsk_timecode::generate_bit_tone(c.frequency, c.rate);
        ASSERT_EQ(tone.size(), c.samples);
        EXPECT_EQ(tone[0], 0);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double ideal = fsk_timecode::amplitude * std::sin(2.0 * std::numbers::pi * c.frequency * static_cast<double>(i) / c.rate);
            // A tolerance of one step accepts a sample that was either rounded or truncated to an
            // integer.
            EXPECT_NEAR(tone[i], ideal, 1.0) << c.rate << " Hz rate, " << c.frequency << " Hz, sample " << i;
        }
    }
}

// The expected start samples and times in milliseconds run in parallel, one entry of each per
// frame.
struct track_case {
    int rate;
    double duration;
    std::vector<std::size_t> starts;
    std::vector<std::uint32_t> times;
};

class fsk_track : public ::testing::TestWithParam<track_case> {};

TEST_P(fsk_track, decodes_back_to_frames_at_the_expected_bit_boundaries)
{
    const track_case& c = GetParam();
    debug_log log;
    fsk_timecode generator(log);
    ASSERT_EQ(generator.fsk_main(c.rate, c.duration, 0x0004, 0x0102), fsk_generation_result::ok);
    ASSERT_EQ(generator.timecode_waveform().size(), static_cast<std::size_t>(c.rate * c.duration));

    const auto frames = testing::decode_fsk_track(generator.timecode_waveform(), c.rate);
    ASSERT_EQ(frames.size(), c.starts.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].start_sample, c.starts[i]) << "frame " << i;
        EXPECT_EQ(frames[i].time_ms, c.times[i]) << "frame " << i;
        EXPECT_EQ(frames[i].flags, 0x0004);
        EXPECT_EQ(frames[i].ff_id, 0x0102);
    }
}

// The second frame starts at bit 401, not 400: 401 times 120 is 48120 samples, or 1002.5 ms, and
// the frame carries 1002. At 44100 Hz the same bit is sample 44110, just over 1000 ms, so the time
// is cut to whole milliseconds.
INSTANTIATE_TEST_SUITE_P(table, fsk_track,
                         ::testing::Values(track_case{48000, 4.0, {0, 48120, 96120, 144120}, {0, 1002, 2002, 3002}},
                                           track_case{44100, 2.0, {0, 44110}, {0, 1000}}));

TEST(fsk_timecode, idle_bits_after_a_frame_alternate_from_zero)
{
    debug_log log;
    fsk_timecode generator(log);
    ASSERT_EQ(generator.fsk_main(48000, 1.0, 0, 0), fsk_generation_result::ok);
    const auto bits = testing::demodulate_bits(generator.timecode_waveform(), 48000);
    ASSERT_EQ(bits.size(), 400U);
    // One second holds 400 bits and the frame takes the first 290, which leaves 110 idle bits.
    // They must begin with a zero, directly after the frame's last stop bit.
    for (std::size_t i = 290; i < bits.size(); ++i) {
        EXPECT_EQ(bits[i], (i - 290) % 2 == 0 ? testing::fsk_bit::zero : testing::fsk_bit::one) << "bit " << i;
    }
}

TEST(fsk_timecode, a_frame_at_the_end_loses_its_last_stop_bit_first)
{
    debug_log log;
    fsk_timecode generator(log);
    // 289 whole bits and part of one more: the last character's eight data bits fit, its stop bit not.
    ASSERT_EQ(generator.fsk_main(48000, 0.724, 0, 0x0102), fsk_generation_result::ok);
    const auto& track = generator.timecode_waveform();
    ASSERT_GE(track.size(), 289U * 120U);
    ASSERT_LT(track.size(), 290U * 120U);
    // The samples left over after bit 289 must stay zero: a bit that does not fit whole is left
    // out, not cut short.
    for (std::size_t i = 289U * 120U; i < track.size(); ++i) {
        ASSERT_EQ(track[i], 0) << "sample " << i;
    }
    const auto frames = testing::decode_fsk_track(track, 48000);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_FALSE(frames[0].stop_bit_of_last_byte);
}

TEST(fsk_timecode, short_tracks_stay_silent)
{
    debug_log log;
    fsk_timecode generator(log);
    ASSERT_EQ(generator.fsk_main(48000, 0.002, 0, 0), fsk_generation_result::ok);  // 96 samples, under one bit
    EXPECT_EQ(generator.timecode_waveform(), std::vector<std::int16_t>(96, 0));
    // A length of zero is valid and yields an empty track, unlike the negative length refused in
    // the next test.
    ASSERT_EQ(generator.fsk_main(48000, 0.0, 0, 0), fsk_generation_result::ok);
    EXPECT_TRUE(generator.timecode_waveform().empty());
}

TEST(fsk_timecode, refuses_what_it_cannot_generate)
{
    struct refusal {
        int rate;
        double duration;
        fsk_generation_result expected;
    };
    const refusal cases[] = {
        {399, 1.0, fsk_generation_result::invalid_arguments},  // under one sample per bit: no bit could be written
        {0, 1.0, fsk_generation_result::invalid_arguments},
        {-48000, 1.0, fsk_generation_result::invalid_arguments},
        {48000, -1.0, fsk_generation_result::invalid_arguments},
        {48000, std::numeric_limits<double>::quiet_NaN(), fsk_generation_result::invalid_arguments},
        {48000, std::numeric_limits<double>::infinity(), fsk_generation_result::invalid_arguments},
        {48000, 44'739.25, fsk_generation_result::too_long},  // one sample more than a mono WAV file holds
        {48000, 1e12, fsk_generation_result::too_long},
    };
    debug_log log;
    fsk_timecode generator(log);
    for (const refusal& r : cases) {
        // A good track is generated before each refusal, so that there is something to clear;
        // otherwise the check for an empty waveform would prove nothing.
        ASSERT_EQ(generator.fsk_main(48000, 1.0, 0, 0), fsk_generation_result::ok);
        EXPECT_EQ(generator.fsk_main(r.rate, r.duration, 0, 0), r.expected) << r.rate << " " << r.duration;
        EXPECT_TRUE(generator.timecode_waveform().empty()) << "a refused generation leaves no old track behind";
    }
}

TEST(fsk_timecode, generate_fsk_completes_on_its_own_task)
{
    debug_log log;
    fsk_timecode generator(log);
    auto done = generator.generate_fsk(48000, 1.5, 0, 513);
    // The waveform is read only after `get` has returned, since until then the task may still be
    // writing it.
    ASSERT_EQ(done.get(), fsk_generation_result::ok);
    EXPECT_EQ(generator.timecode_waveform().size(), 72000U);
    EXPECT_EQ(generator.waveform_bit_frames(), 120);
    const auto frames = testing::decode_fsk_track(generator.timecode_waveform(), 48000);
    // 1.5 s is 600 bits, which has no room for a second whole frame after bit 401, so only the
    // first frame is examined.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].ff_id, 513);
}

}  // namespace
}  // namespace Skorvan
