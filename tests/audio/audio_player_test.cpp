/*
 * Drives the audio player against a fake audio device and a fire clock that moves when a test says
 * so, and checks which audio frames are queued, at what speed, and when playback starts, stops or
 * jumps. A test sets the clock, builds the player, then alternates advancing manual time with
 * completing frames. The player works on a task of its own, so the helpers wait for its effects,
 * seen in the device's record and in the clock's reading tags. The samples encode their own
 * position, which lets a queued frame be traced to its place in the audio.
 */
#include "audio/audio_player.h"

#include "model/debug_log.h"
#include "model/fire_timer.h"
#include "support/fake_audio_graph.h"
#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::fake_audio_device;
using record = fake_audio_device::record;

constexpr std::int32_t rate = 48000;
// 4800 frames, a tenth of a second, so ten completed frames are one second of audio.
constexpr std::int32_t quantum = rate / 10;
// The audio covers fire times from 4.0 up to but not including 64.0; fire time t falls on audio
// frame (t - 4) * 48000.
constexpr double cue_in = 4.0;
constexpr double duration = 60.0;

// A fire clock over manual time that also notes, for every reading, how many frames the player
// had queued by then, so a test knows when the player has looked at the clock after a frame.
class manual_fire_clock final : public DataModels::fire_timer {
public:
    manual_fire_clock(const testing::manual_monotonic_time_source& source, const fake_audio_device& device)
        : source_(source), device_(device)
    {
    }

    // Later readings are `time` plus the rate times the manual time passed since this call: from
    // 10.1 at rate 1.05, an advance of 100 ms reads 10.205.
    void run_from(double time, double clock_rate = 1.0)
    {
        const std::lock_guard lock(mutex_);
        base_time_ = time;
        rate_ = clock_rate;
        since_ = source_.now();
    }
    // time_now releases the mutex before run_from takes it; the mutex is not recursive, so the two
    // must not nest.
    void stand() { run_from(time_now(), 0.0); }
    void jump_to(double time) { run_from(time, 1.0); }

    // These do nothing: the tests steer the clock through run_from, stand and jump_to.
    void clear_pause_points() override {}
    void add_pause_point(DataModels::fire_timer_pause_point_ptr) override {}
    void start() override {}
    void stop() override {}

    DataModels::fire_timer_state time_get() override
    {
        DataModels::fire_timer_state state;
        {
            const std::lock_guard lock(mutex_);
            state.rate = rate_;
            state.time = time_locked();
            // Tagged under the same lock as the reading, so a waiting test sees both or neither.
            read_tags_.push_back(device_.frames_added_count());
        }
        read_.notify_all();
        return state;
    }

    std::size_t reads() const
    {
        const std::lock_guard lock(mutex_);
        return read_tags_.size();
    }

    // Waits for a reading taken once at least `frames` frames were queued.
    bool wait_for_read_after(std::size_t frames)
    {
        std::unique_lock lock(mutex_);
        // The ten seconds are real time, a limit for a player that stops reading; manual time has
        // no part in it.
        return read_.wait_for(lock, 10s, [&] { return !read_tags_.empty() && read_tags_.back() >= frames; });
    }

    // Waits until the clock was read `count` more times than now: the player has polled.
    bool wait_for_polls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // Counted from now, since earlier readings would otherwise satisfy the wait at once.
        const std::size_t target = read_tags_.size() + count;
        return read_.wait_for(lock, 10s, [&] { return read_tags_.size() >= target; });
    }

private:
    double time_now()
    {
        const std::lock_guard lock(mutex_);
        return time_locked();
    }
    double time_locked() const
    {
        return base_time_ + rate_ * std::chrono::duration<double>(source_.now() - since_).count();
    }

    const testing::manual_monotonic_time_source& source_;
    const fake_audio_device& device_;
    // Guards the course and the reading tags below.
    mutable std::mutex mutex_;
    std::condition_variable read_;
    double base_time_ = 0.0;
    double rate_ = 0.0;
    testing::manual_monotonic_time_source::time_point since_{};
    std::vector<std::size_t> read_tags_;
};

// Two channels that name their own frame: the quantum number and the frame within the quantum.
std::vector<audio_sample_array> numbered_audio(std::size_t frames)
{
    std::vector<std::int16_t> quanta(frames);
    std::vector<std::int16_t> offsets(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        // Audio frame 288480 becomes 60 and 480. Sixty seconds of audio reach quantum 599, well
        // within 16 bits.
        quanta[f] = static_cast<std::int16_t>(f / quantum);
        offsets[f] = static_cast<std::int16_t>(f % quantum);
    }
    return {std::make_shared<const std::vector<std::int16_t>>(std::move(quanta)),
            std::make_shared<const std::vector<std::int16_t>>(std::move(offsets))};
}

// The audio frame a queued frame begins with.
std::int64_t first_audio_frame(const audio_frame& frame) { return std::int64_t{frame[0]} * quantum + frame[1]; }

class audio_player_test : public ::testing::Test {
protected:
    void start_player(std::size_t audio_frames = static_cast<std::size_t>(duration * rate))
    {
        player_ = std::make_unique<audio_player>(log_, clock_, cue_in, rate, duration, numbered_audio(audio_frames), device_);
    }

    bool wait(const std::function<bool(const record&)>& done) { return device_.wait_until(done); }
    bool wait_for_starts(std::size_t starts)
    {
        // Waiting for the subscription too means that a frame completed next will find the player
        // listening.
        return wait([&](const record& r) { return r.starts == starts && r.running && r.subscribed; });
    }

    // The clock runs from `fire_time` inside the audio, and the player has started playing.
    void start_playing_at(double fire_time)
    {
        // Set before the player is built, so that its first reading already finds a running clock.
        clock_.run_from(fire_time);
        start_player();
        ASSERT_TRUE(wait_for_starts(1));
    }

    // Plays one queued frame and waits until the player has replaced it and looked at the clock.
    void play_frame()
    {
        // Taken before the completion: with 48 frames queued so far, the wait ends at a reading
        // tagged 49 or more, when the replacement is in and the clock was read after it. Without
        // that wait the test could advance time before the player had dealt with this frame.
        const std::size_t queued_before = device_.frames_added_count();
        ASSERT_TRUE(device_.complete_frame());
        ASSERT_TRUE(clock_.wait_for_read_after(queued_before + 1));
    }
    void play_frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A failed ASSERT leaves just the helper it stands in, so callers wrap the helpers to
            // stop as well.
            ASSERT_NO_FATAL_FAILURE(play_frame());
        }
    }

    // One second of fire time in which `frames` quanta complete; the last one, exactly at the end
    // of the second, is the one the synchronisation acts on.
    void one_second_playing(int frames, std::chrono::milliseconds first_half = 500ms,
                            std::chrono::milliseconds second_half = 500ms)
    {
        // With eleven frames, ten complete at 0.5 s and the last at 1.0 s, so one reading alone
        // meets the full second.
        time_.advance(first_half);
        ASSERT_NO_FATAL_FAILURE(play_frames(frames - 1));
        time_.advance(second_half);
        ASSERT_NO_FATAL_FAILURE(play_frame());
    }

    std::vector<double> speeds_after(std::size_t count)
    {
        // The first entry is the speed set at the start, so entry 1 is the first change after it.
        EXPECT_TRUE(wait([&](const record& r) { return r.speed_factors.size() >= count; }));
        return device_.snapshot().speed_factors;
    }

    debug_log log_;
    testing::manual_monotonic_time_source time_;
    fake_audio_device device_;
    manual_fire_clock clock_{time_, device_};
    // Declared last and so destroyed first, while the log, the clock and the device it was given
    // still exist.
    std::unique_ptr<audio_player> player_;
};

TEST_F(audio_player_test, a_running_clock_inside_the_audio_starts_playback_at_its_frame)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));

    const auto seen = device_.snapshot();
    // Starting fills the device with 48 frames, 4.8 s of audio. Fire time 10.0 lies 6 s into the
    // audio, at 6 * 48000 = 288000, and the last of the 48 begins at 513600.
    ASSERT_EQ(seen.frames_added.size(), 48U);
    EXPECT_EQ(first_audio_frame(seen.frames_added[0]), 288000);
    EXPECT_EQ(first_audio_frame(seen.frames_added[47]), 288000 + 47 * quantum);
    // The two channels are interleaved, giving 9600 samples.
    EXPECT_EQ(seen.frames_added[0].size(), 2U * quantum);
    EXPECT_EQ(seen.speed_factors, std::vector<double>{1.0});
    ASSERT_TRUE(seen.last_settings.has_value());
    EXPECT_EQ(seen.last_settings->desired_samples_per_quantum, quantum);
    EXPECT_EQ(seen.last_settings->encoding.frames_per_second, rate);
    EXPECT_EQ(seen.last_settings->encoding.channels, 2);
    ASSERT_TRUE(seen.last_input_format.has_value());
    EXPECT_EQ(seen.last_input_format->bits_per_sample, 16);
    EXPECT_EQ(seen.last_input_format->channels, 2);
}

TEST_F(audio_player_test, every_completed_frame_is_replaced_by_the_next_one)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    play_frames(3);

    const auto seen = device_.snapshot();
    // 48 frames from the start and three replacements, while the number still queued stays at 48.
    ASSERT_EQ(seen.frames_added.size(), 51U);
    EXPECT_EQ(first_audio_frame(seen.frames_added[48]), 288000 + 48 * quantum);
    EXPECT_EQ(first_audio_frame(seen.frames_added[50]), 288000 + 50 * quantum);
    EXPECT_EQ(seen.frames_queued, 48U);
}

TEST_F(audio_player_test, frames_follow_the_quantum_the_graph_chose)
{
    // Chosen before the player starts, against the 4800 it asks for. It still queues 48 frames,
    // now 0.48 s in all, so the first replacement begins at 288000 + 23040 = 311040.
    device_.choose_quantum(480);
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    play_frame();
    const auto seen = device_.snapshot();
    ASSERT_EQ(seen.frames_added.size(), 49U);
    EXPECT_EQ(seen.frames_added[0].size(), 2U * 480);
    EXPECT_EQ(first_audio_frame(seen.frames_added[1]), 288000 + 480);
    EXPECT_EQ(first_audio_frame(seen.frames_added[48]), 288000 + 48 * 480);
}

TEST_F(audio_player_test, audio_ahead_of_the_clock_is_slowed_a_little_more_each_second_without_a_jump)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));

    // 1.1 s of audio in the first second puts the audio 0.1 s ahead, and it stays so.
    one_second_playing(11);
    for (int second = 2; second <= 10; ++second) {
        // Frames complete by hand, whatever speed the player sets, so ten in each further second
        // keep the lead at 0.1 s.
        ASSERT_NO_FATAL_FAILURE(one_second_playing(10));
    }

    const auto speeds = speeds_after(11);
    ASSERT_EQ(speeds.size(), 11U);
    for (std::size_t check = 1; check <= 10; ++check) {
        // Each check takes off another 0.002: 0.998 after the first, 0.98 after the tenth.
        EXPECT_NEAR(speeds[check], 1.0 - 0.002 * static_cast<double>(check), 1e-9) << "check " << check;
    }
    const auto seen = device_.snapshot();
    EXPECT_EQ(seen.starts, 1U);
    EXPECT_EQ(seen.stops, 0U);
}

TEST_F(audio_player_test, frames_between_checks_leave_the_speed_alone)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    // Nine frames in 0.9 s are in step, but short of the full second at which the speed is
    // corrected.
    time_.advance(900ms);
    play_frames(9);
    EXPECT_EQ(device_.snapshot().speed_factors.size(), 1U);
}

TEST_F(audio_player_test, the_synchronisation_counts_what_is_heard_not_what_the_output_took)
{
    // The output holds a tenth of a second: 1.1 s taken by the end of the first second is 1.0 s
    // heard, in step with the clock.
    device_.hold_heard_frames(quantum);
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    one_second_playing(11);
    const auto speeds = speeds_after(2);
    // Had the held tenth been counted as heard, the audio would seem 0.1 s ahead and the speed
    // would drop to 0.998, as in the slowing test.
    EXPECT_EQ(speeds[1], 1.0);
    EXPECT_TRUE(device_.snapshot().skips.empty()) << "a start heard 0.4 s late is a jump's business";
}

struct start_case {
    std::chrono::milliseconds first_fifth_heard_at;  // after the start, when 0.2 s of audio was heard
    // Expected skips in audio frames: 0.2 s heard at 260 ms is 60 ms late, and 48000 * 6 / 100 =
    // 2880.
    std::vector<std::size_t> skips;
};

class audio_player_start_test : public audio_player_test, public ::testing::WithParamInterface<start_case> {};

TEST_P(audio_player_start_test, a_start_heard_late_is_caught_up_once_by_passing_over_the_difference)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    time_.advance(GetParam().first_fifth_heard_at);
    ASSERT_NO_FATAL_FAILURE(play_frames(2));
    // One frame, 0.1 s of audio, in 140 ms adds 40 ms of lateness, well over the 5 ms tolerance,
    // so a repeated start check would show up as another skip.
    time_.advance(140ms);
    ASSERT_NO_FATAL_FAILURE(play_frame());  // late again: the start was checked already
    EXPECT_EQ(device_.snapshot().skips, GetParam().skips);
}

INSTANTIATE_TEST_SUITE_P(starts, audio_player_start_test,
                         ::testing::Values(start_case{200ms, {}},                // on time
                                           start_case{204ms, {}},                // within 5 ms
                                           start_case{260ms, {rate * 6 / 100}},  // 60 ms late
                                           start_case{450ms, {}}));              // past a jump's threshold: left to it

struct clock_rate_case {
    double rate;
    // Manual time that makes half a second on the fire clock: 1000 ms at rate 0.5, 400 ms at rate
    // 1.25.
    std::chrono::milliseconds half_second_of_fire_time;
};

class audio_player_rate_test : public audio_player_test, public ::testing::WithParamInterface<clock_rate_case> {};

TEST_P(audio_player_rate_test, the_speed_follows_the_clock_rate_below_and_above_one)
{
    clock_.run_from(10.0, GetParam().rate);
    start_player();
    ASSERT_TRUE(wait_for_starts(1));
    // Ten frames in one second of fire time leave no error to correct, so the expected speed is
    // the clock's rate alone.
    one_second_playing(10, GetParam().half_second_of_fire_time, GetParam().half_second_of_fire_time);
    const auto speeds = speeds_after(2);
    EXPECT_NEAR(speeds[1], GetParam().rate, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(rates, audio_player_rate_test,
                         ::testing::Values(clock_rate_case{0.5, 1000ms}, clock_rate_case{1.25, 400ms}));

TEST_F(audio_player_test, a_changed_clock_rate_is_followed_at_the_next_frame_not_the_next_check)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    time_.advance(100ms);
    ASSERT_NO_FATAL_FAILURE(play_frame());
    // Continues from the value the clock already shows, so the rate changes without a step in
    // time.
    clock_.run_from(10.1, 1.05);
    time_.advance(100ms);
    ASSERT_NO_FATAL_FAILURE(play_frame());
    const auto speeds = speeds_after(2);
    // The second entry came 0.2 s after the start, well before the first one-second check.
    ASSERT_EQ(speeds.size(), 2U);
    EXPECT_NEAR(speeds[1], 1.05, 1e-9);
}

TEST_F(audio_player_test, a_clock_step_of_five_seconds_makes_playback_jump_to_the_clock)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    time_.advance(500ms);
    play_frames(9);
    // Ten frames take the audio from 10.0 to 11.0, so against a clock at 16.0 it is 5 s behind.
    clock_.jump_to(16.0);
    play_frame();

    ASSERT_TRUE(wait_for_starts(2));
    const auto seen = device_.snapshot();
    EXPECT_EQ(seen.stops, 1U);
    EXPECT_EQ(seen.resets, 1U);
    // 48 frames at the start, 10 replacements and 48 after the jump, so index 58 is the first
    // frame of the new start, at 12 * 48000 = 576000.
    ASSERT_EQ(seen.frames_added.size(), 48U + 10U + 48U);
    EXPECT_EQ(first_audio_frame(seen.frames_added[58]), (16 - 4) * rate);
    EXPECT_EQ(seen.speed_factors.back(), 1.0);
    EXPECT_EQ(seen.frames_queued, 48U);
}

TEST_F(audio_player_test, a_standing_clock_stops_playback_and_a_running_one_restarts_it_at_its_time)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    clock_.stand();
    // No frame completes here: the player finds the clock standing through its own polling.
    ASSERT_TRUE(wait([](const record& r) { return r.stops == 1 && !r.running && !r.subscribed; }));
    EXPECT_EQ(device_.snapshot().frames_queued, 0U);

    clock_.run_from(20.0);
    ASSERT_TRUE(wait_for_starts(2));
    const auto seen = device_.snapshot();
    // Nothing was replaced before the stop, so index 48 opens the second start, at 16 * 48000 =
    // 768000.
    EXPECT_EQ(first_audio_frame(seen.frames_added[48]), (20 - 4) * rate);
    // Each start sets the speed anew, hence two entries.
    EXPECT_EQ(seen.speed_factors, (std::vector<double>{1.0, 1.0}));
}

TEST_F(audio_player_test, a_clock_that_leaves_the_audio_stops_playback)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    // This is 64.0, the first moment past the audio; the end itself no longer belongs to it.
    clock_.jump_to(cue_in + duration);
    ASSERT_TRUE(wait([](const record& r) { return r.stops == 1 && !r.running; }));
    // Three more readings give the player time to restart wrongly before the starts are counted.
    ASSERT_TRUE(clock_.wait_for_polls(3));
    EXPECT_EQ(device_.snapshot().starts, 1U);
}

TEST_F(audio_player_test, a_clock_before_the_audio_waits_until_it_reaches_the_cue_in)
{
    clock_.run_from(2.0);
    start_player();
    ASSERT_TRUE(clock_.wait_for_polls(3));
    EXPECT_EQ(device_.snapshot().starts, 0U);

    // Takes the clock from 2.0 to exactly 4.0. The cue-in itself counts as inside the audio, so
    // playback begins with audio frame 0.
    time_.advance(2s);
    ASSERT_TRUE(wait_for_starts(1));
    EXPECT_EQ(first_audio_frame(device_.snapshot().frames_added[0]), 0);
}

TEST_F(audio_player_test, a_clock_that_goes_back_before_the_audio_stops_playback_at_once_and_waits)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    time_.advance(500ms);
    play_frames(9);
    clock_.jump_to(2.0);  // 8 s back: the first error alone averages 0.8 s
    // The clock now reads 3.0, still before the audio, when the tenth frame completes.
    time_.advance(1s);
    play_frame();
    ASSERT_TRUE(wait([](const record& r) { return r.stops == 1; }));
    ASSERT_TRUE(clock_.wait_for_polls(3));
    EXPECT_EQ(device_.snapshot().starts, 1U);

    time_.advance(1s);  // 4.0: the cue-in
    ASSERT_TRUE(wait_for_starts(2));
    // 48 first frames and ten replacements came before, so index 58 is the first of the second
    // start.
    EXPECT_EQ(first_audio_frame(device_.snapshot().frames_added[58]), 0);
}

TEST_F(audio_player_test, audio_shorter_than_its_window_plays_silence_after_its_end)
{
    // 9.9 s into the audio, at quantum 99, the last that has samples. The first queued frame
    // therefore carries sound and the other 47 must be all zeros.
    clock_.run_from(13.9);
    start_player(10 * rate);  // ten seconds of samples for a sixty-second window
    ASSERT_TRUE(wait_for_starts(1));
    const auto seen = device_.snapshot();
    EXPECT_EQ(first_audio_frame(seen.frames_added[0]), static_cast<std::int64_t>(9.9 * rate));
    for (std::size_t i = 1; i < seen.frames_added.size(); ++i) {
        EXPECT_EQ(std::count(seen.frames_added[i].begin(), seen.frames_added[i].end(), 0),
                  static_cast<std::ptrdiff_t>(seen.frames_added[i].size()))
            << "frame " << i;
    }
}

TEST_F(audio_player_test, a_completion_that_arrives_after_the_stop_is_ignored)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    clock_.stand();
    ASSERT_TRUE(wait([](const record& r) { return r.stops == 1 && !r.subscribed; }));
    const std::size_t queued = device_.frames_added_count();

    // The completion comes from the stopped playback; answering it would queue a frame that
    // nothing is playing.
    ASSERT_TRUE(device_.deliver_late_completion());
    ASSERT_TRUE(clock_.wait_for_polls(3));
    EXPECT_EQ(device_.frames_added_count(), queued);

    clock_.run_from(20.0);
    ASSERT_TRUE(wait_for_starts(2));
    // Exactly one fresh filling of 48, so the late completion left nothing behind to be queued at
    // the restart.
    EXPECT_EQ(device_.frames_added_count(), queued + 48);
}

TEST_F(audio_player_test, destroy_stops_playback_releases_the_graph_and_ends_the_task)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    player_->destroy();

    const auto seen = device_.snapshot();
    EXPECT_EQ(seen.graphs_alive, 0U);
    EXPECT_EQ(seen.stops, 1U);
    EXPECT_FALSE(device_.complete_frame());
    // Noted after destroy has returned, so a task still polling would show up as a further
    // reading.
    const std::size_t reads = clock_.reads();
    player_->destroy();  // a second call changes nothing
    player_.reset();
    EXPECT_EQ(clock_.reads(), reads);
}

TEST_F(audio_player_test, dropping_a_player_without_destroy_ends_its_task_too)
{
    ASSERT_NO_FATAL_FAILURE(start_playing_at(10.0));
    player_.reset();
    // No frame completes and destroy is not called, so the player's destructor alone must release
    // the graph.
    EXPECT_EQ(device_.snapshot().graphs_alive, 0U);
}

TEST_F(audio_player_test, without_an_audio_device_the_player_ends_and_leaves_the_clock_alone)
{
    device_.fail_graph_creation(audio_graph_status::device_not_available);
    clock_.run_from(10.0);
    start_player();
    // The recorded settings show that the player did ask for a graph before it gave up.
    ASSERT_TRUE(wait([](const record& r) { return r.last_settings.has_value(); }));
    player_->destroy();
    EXPECT_EQ(clock_.reads(), 1U);  // the constructor's diagnostic reading only
    EXPECT_EQ(device_.snapshot().graphs_created, 0U);
}

TEST_F(audio_player_test, a_failing_output_node_drops_the_graph_and_ends_the_player)
{
    device_.fail_device_output(audio_graph_status::device_not_available);
    clock_.run_from(10.0);
    start_player();
    // The graph itself is created and then let go when its output node fails, unlike the test
    // above, where none comes into being.
    ASSERT_TRUE(wait([](const record& r) { return r.graphs_created == 1 && r.graphs_alive == 0; }));
    player_->destroy();
    EXPECT_EQ(clock_.reads(), 1U);
    EXPECT_TRUE(device_.snapshot().frames_added.empty());
}

TEST_F(audio_player_test, a_player_without_channels_asks_for_no_graph)
{
    clock_.run_from(10.0);
    player_ = std::make_unique<audio_player>(log_, clock_, cue_in, rate, duration, std::vector<audio_sample_array>{}, device_);
    // Called before the check so that the player has ended and can no longer ask for a graph.
    player_->destroy();
    EXPECT_FALSE(device_.snapshot().last_settings.has_value());
}

}  // namespace
}  // namespace Skorvan
