// Show audio heard through a real sound server: a decoded show file plays through the Qt audio
// graph (and, for stop, pause and seek, through the player that follows a fire clock) into a
// private PulseAudio server's null sink, and the sink's monitor is recorded and compared with
// the decoded samples.

#include "audio/audio_player.h"
#include "audio/audio_waveform.h"
#include "model/debug_log.h"
#include "model/fire_timer.h"
#include "platform/qt/qt_audio_graph.h"
#include "platform_qt/qt_test_application.h"
#include "support/audio_test_files.h"
#include "support/sound_server.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t rate = testing::sound_server::frames_per_second;
constexpr std::size_t channels = 2;
constexpr std::int32_t quantum = rate / 10;

// One channel of recorded or decoded stereo.
std::vector<double> channel_of(const std::vector<std::int16_t>& interleaved, std::size_t channel)
{
    std::vector<double> out(interleaved.size() / channels);
    for (std::size_t f = 0; f < out.size(); ++f) {
        out[f] = interleaved[f * channels + channel];
    }
    return out;
}

std::vector<double> channel_of(const audio_sample_array& samples) { return {samples->begin(), samples->end()}; }

double rms(const std::vector<double>& x, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + count && i < x.size(); ++i) {
        sum += x[i] * x[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// The first and one past the last frame louder than `threshold`; none in silence.
std::optional<std::pair<std::size_t, std::size_t>> loud_span(const std::vector<double>& x, double threshold)
{
    const auto loud = [threshold](double v) { return std::abs(v) > threshold; };
    const auto first = std::find_if(x.begin(), x.end(), loud);
    if (first == x.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(x.rbegin(), x.rend(), loud).base();
    return std::pair{static_cast<std::size_t>(first - x.begin()), static_cast<std::size_t>(last - x.begin())};
}

// Frequency of a tone from its sign changes over [from, from + count).
double tone_frequency(const std::vector<double>& x, std::size_t from, std::size_t count)
{
    std::size_t changes = 0;
    for (std::size_t i = from + 1; i < from + count && i < x.size(); ++i) {
        changes += (x[i - 1] < 0.0) != (x[i] < 0.0) ? 1U : 0U;
    }
    return static_cast<double>(changes) * rate / (2.0 * static_cast<double>(count));
}

struct correlation_peak {
    std::size_t lag = 0;
    double normalised = 0.0;
};

// Where `pattern` lies in `x`, searched at lags [from, to): the normalised cross-correlation's peak.
correlation_peak find_pattern(const std::vector<double>& x, const std::vector<double>& pattern, std::size_t from, std::size_t to)
{
    correlation_peak best;
    const double pattern_energy = rms(pattern, 0, pattern.size()) * std::sqrt(static_cast<double>(pattern.size()));
    for (std::size_t lag = from; lag < to && lag + pattern.size() <= x.size(); ++lag) {
        double sum = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            sum += x[lag + i] * pattern[i];
            energy += x[lag + i] * x[lag + i];
        }
        const double normalised = energy > 0.0 ? sum / (std::sqrt(energy) * pattern_energy) : 0.0;
        if (normalised > best.normalised) {
            best = {lag, normalised};
        }
    }
    return best;
}

// The show file: the left channel noise, which the cross-correlation finds in one place only,
// the right a 1000 Hz tone, whose pitch shows the speed.
constexpr double show_seconds = 4.0;
constexpr double tone_hz = 1000.0;
constexpr double tone_amplitude = 12000.0;

std::vector<std::int16_t> noise_and_tone(std::size_t frames)
{
    std::vector<std::int16_t> samples(frames * channels);
    std::uint32_t state = 12345;
    for (std::size_t f = 0; f < frames; ++f) {
        state = state * 1664525U + 1013904223U;
        samples[f * channels] = static_cast<std::int16_t>(static_cast<std::int32_t>(state >> 16) % 16001 - 8000);
        samples[f * channels + 1] = static_cast<std::int16_t>(
            std::lround(tone_amplitude * std::sin(2.0 * std::numbers::pi * tone_hz * static_cast<double>(f) / rate)));
    }
    return samples;
}

// A rising tone on both channels, from 300 Hz by 200 Hz every second, so the pitch of any
// moment of the recording tells which moment of the show it is.
constexpr double sweep_start_hz = 300.0;
constexpr double sweep_hz_per_second = 200.0;

std::vector<std::int16_t> rising_tone(std::size_t frames)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        const double phase = 2.0 * std::numbers::pi * (sweep_start_hz * t + sweep_hz_per_second * t * t / 2.0);
        const auto value = static_cast<std::int16_t>(std::lround(tone_amplitude * std::sin(phase)));
        samples[f * channels] = value;
        samples[f * channels + 1] = value;
    }
    return samples;
}

// A fire clock on the computer's steady clock that the test runs, stands and moves at will, and
// that tells afterwards what it read at any moment.
class steady_fire_clock final : public DataModels::fire_timer {
public:
    using time_point = std::chrono::steady_clock::time_point;

    void run_from(double time, double rate = 1.0)
    {
        const std::lock_guard lock(mutex_);
        course_.push_back({std::chrono::steady_clock::now(), time, rate});
    }
    double stand()
    {
        const std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        const double time = time_at_locked(now);
        course_.push_back({now, time, 0.0});
        return time;
    }
    double now()
    {
        const std::lock_guard lock(mutex_);
        return time_at_locked(std::chrono::steady_clock::now());
    }
    double time_at(time_point moment)
    {
        const std::lock_guard lock(mutex_);
        return time_at_locked(moment);
    }

    void clear_pause_points() override {}
    void add_pause_point(DataModels::fire_timer_pause_point_ptr) override {}
    void start() override {}
    void stop() override {}
    DataModels::fire_timer_state time_get() override
    {
        const std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        DataModels::fire_timer_state state;
        state.rate = course_.empty() ? 0.0 : course_.back().rate;
        state.time = time_at_locked(now);
        return state;
    }

private:
    struct leg {
        time_point since;
        double time;
        double rate;
    };

    double time_at_locked(time_point moment) const
    {
        const auto from = std::find_if(course_.rbegin(), course_.rend(), [&](const leg& l) { return l.since <= moment; });
        if (from == course_.rend()) {
            return 0.0;  // standing at zero before it first ran
        }
        return from->time + from->rate * std::chrono::duration<double>(moment - from->since).count();
    }

    std::mutex mutex_;
    std::vector<leg> course_;  // every start, stand and move, oldest first
};

class sound_server_playback_test : public ::testing::Test {
protected:
    // One server for every case: Qt Multimedia connects to the sound server once per process.
    static void SetUpTestSuite() { server_ = std::make_unique<testing::sound_server>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        // The machine scripts/setup prepared has the server: a server that does not start is a failure.
        ASSERT_TRUE(server_->running()) << server_->failure();
        testing::qt_test_application();
    }

    // Writes `interleaved` as a show file and decodes it as the design page does.
    void load_show(const std::vector<std::int16_t>& interleaved, std::int32_t file_rate = rate)
    {
        testing::write_pcm16_wav(folder_ / "show.wav", static_cast<std::uint32_t>(file_rate), channels, interleaved);
        ASSERT_EQ(waveform_.load_waveform(folder_ / "show.wav"), 0);
        ASSERT_EQ(waveform_.waveform_merged_index, static_cast<std::int32_t>(channels));
    }

    std::vector<audio_sample_array> show_channels() const { return {waveform_.waveforms[0], waveform_.waveforms[1]}; }

    // Plays the decoded show once through a fresh graph at `speed`, recording the sink from a
    // moment before the start until a moment after the last frame was played out.
    std::vector<std::int16_t> play_through_graph(double speed)
    {
        auto created = factory_.create_graph({{rate, static_cast<std::int32_t>(channels), 32}, quantum});
        EXPECT_EQ(created.status, audio_graph_status::success);
        if (!created.graph) {
            return {};
        }
        auto& graph = *created.graph;
        EXPECT_EQ(graph.create_device_output_node(), audio_graph_status::success) << "the sound server's sink is not the default output";
        audio_frame_input_node* node = graph.create_frame_input_node({rate, static_cast<std::int32_t>(channels), 16});
        EXPECT_NE(node, nullptr);
        if (node == nullptr) {
            return {};
        }
        const auto frames = static_cast<std::size_t>(waveform_.frames_recorded);
        std::size_t queued = 0;
        for (std::size_t first = 0; first < frames; first += quantum, ++queued) {
            audio_frame frame(quantum * channels, 0);
            for (std::size_t f = first; f < std::min(frames, first + quantum); ++f) {
                for (std::size_t c = 0; c < channels; ++c) {
                    frame[(f - first) * channels + c] = (*waveform_.waveforms[c])[f];
                }
            }
            node->add_frame(std::move(frame));
        }
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t finished = 0;
        node->set_frame_completed_handler([&] {
            const std::lock_guard lock(mutex);
            ++finished;
            changed.notify_all();
        });
        node->set_playback_speed_factor(speed);

        testing::sink_recording recording(*server_);
        EXPECT_TRUE(recording.start()) << "the recorder of the sink's monitor did not start";
        std::this_thread::sleep_for(300ms);
        graph.start();
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(changed.wait_for(lock, 30s, [&] { return finished == queued; }));
        }
        std::this_thread::sleep_for(1s);  // what the sink had buffered plays out
        auto recorded = recording.stop();
        graph.stop();
        node->set_frame_completed_handler({});
        return recorded;
    }

    // Plays a show written at `file_rate` through the player while the clock starts, jumps and
    // changes its rate, and checks how far from the clock the sink heard it after each.
    void measure_heard_offsets(std::int32_t file_rate);

    static inline std::unique_ptr<testing::sound_server> server_;
    testing::temporary_folder folder_;
    debug_log log_;
    audio_waveform waveform_{log_};
    qt_audio_graph_factory factory_;
};

TEST_F(sound_server_playback_test, at_speed_one_the_sink_hears_the_decoded_samples_at_their_level_and_length)
{
    ASSERT_NO_FATAL_FAILURE(load_show(noise_and_tone(static_cast<std::size_t>(show_seconds * rate))));
    const auto recorded = play_through_graph(1.0);
    const auto left = channel_of(recorded, 0);
    const auto right = channel_of(recorded, 1);
    const auto decoded_left = channel_of(waveform_.waveforms[0]);
    const auto decoded_right = channel_of(waveform_.waveforms[1]);

    const auto heard = loud_span(right, tone_amplitude / 2);
    ASSERT_TRUE(heard.has_value()) << "nothing reached the sink";
    // The noise of the show's second tenth of a second, found near where the tone began.
    const std::vector<double> pattern(decoded_left.begin() + quantum, decoded_left.begin() + 2 * quantum);
    const std::size_t near = heard->first + quantum;
    const auto peak = find_pattern(left, pattern, near > quantum / 4 ? near - quantum / 4 : 0, near + quantum / 4);
    EXPECT_GT(peak.normalised, 0.99) << "the show's samples were not found in the recording";
    const std::size_t start = peak.lag - quantum;

    const std::size_t frames = waveform_.frames_recorded;
    ASSERT_LE(start + frames, left.size());
    EXPECT_NEAR(decibels(rms(left, start, frames) / rms(decoded_left, 0, frames)), 0.0, 1.0);
    EXPECT_NEAR(decibels(rms(right, start, frames) / rms(decoded_right, 0, frames)), 0.0, 1.0);
    const double heard_seconds = static_cast<double>(heard->second - heard->first) / rate;
    EXPECT_NEAR(heard_seconds / show_seconds, 1.0, 0.02) << heard_seconds << " s heard";
    EXPECT_NEAR(tone_frequency(right, start + rate / 2, rate), tone_hz, tone_hz * 0.005);
}

TEST_F(sound_server_playback_test, a_changed_speed_raises_the_pitch_and_shortens_the_show_by_the_same_factor)
{
    constexpr double speed = 1.25;
    ASSERT_NO_FATAL_FAILURE(load_show(noise_and_tone(static_cast<std::size_t>(show_seconds * rate))));
    const auto right = channel_of(play_through_graph(speed), 1);

    const auto heard = loud_span(right, tone_amplitude / 2);
    ASSERT_TRUE(heard.has_value()) << "nothing reached the sink";
    const double heard_seconds = static_cast<double>(heard->second - heard->first) / rate;
    EXPECT_NEAR(heard_seconds / (show_seconds / speed), 1.0, 0.02) << heard_seconds << " s heard";
    EXPECT_NEAR(tone_frequency(right, heard->first + rate / 2, rate * 2), tone_hz * speed, tone_hz * speed * 0.005);
}

// One tenth of a second of the recording: silent, or the moment of the show its pitch names.
struct heard_moment {
    double recording_time = 0.0;
    std::optional<double> show_time;  // none in silence
};

std::vector<heard_moment> heard_moments(const std::vector<double>& x)
{
    std::vector<heard_moment> moments;
    for (std::size_t from = 0; from + quantum <= x.size(); from += quantum) {
        heard_moment moment{static_cast<double>(from) / rate, std::nullopt};
        const double level = rms(x, from, quantum);
        const double first_half = tone_frequency(x, from, quantum / 2);
        const double second_half = tone_frequency(x, from + quantum / 2, quantum / 2);
        // Playback began, ended or jumped inside this tenth when it is neither silent nor one
        // steady sweep.
        const bool steady = std::abs(first_half - second_half) < sweep_hz_per_second / 4;
        if (level > tone_amplitude / 2 && steady) {
            moment.show_time = ((first_half + second_half) / 2 - sweep_start_hz) / sweep_hz_per_second;
        } else if (level > 100.0) {
            continue;
        }
        moments.push_back(moment);
    }
    return moments;
}

TEST_F(sound_server_playback_test, the_player_falls_silent_when_the_clock_stands_jumps_when_it_moves_and_stops_when_ended)
{
    constexpr double show_length = 12.0;
    ASSERT_NO_FATAL_FAILURE(load_show(rising_tone(static_cast<std::size_t>(show_length * rate))));
    steady_fire_clock clock;
    testing::sink_recording recording(*server_);
    ASSERT_TRUE(recording.start());

    auto player = std::make_unique<audio_player>(log_, clock, 0.0, waveform_.frames_per_second, waveform_.audio_duration,
                                                 show_channels(), factory_);
    std::this_thread::sleep_for(300ms);
    clock.run_from(0.5);
    std::this_thread::sleep_for(1500ms);
    const double paused_at = clock.stand();
    std::this_thread::sleep_for(1500ms);
    clock.run_from(paused_at);
    std::this_thread::sleep_for(1500ms);
    const double moved_from = clock.now();
    const double moved_to = moved_from + 5.0;
    clock.run_from(moved_to);
    std::this_thread::sleep_for(1500ms);
    player->destroy();
    const double ended_at = clock.now();
    std::this_thread::sleep_for(1500ms);
    const auto moments = heard_moments(channel_of(recording.stop(), 0));

    // The heard stretches, each from its first to its last moment of the show.
    struct stretch {
        double show_from, show_to, recording_from, recording_to;
    };
    std::vector<stretch> stretches;
    std::optional<double> previous;
    for (const auto& moment : moments) {
        if (!moment.show_time) {
            previous.reset();
            continue;
        }
        const double t = *moment.show_time;
        if (!previous || std::abs(t - *previous) > 0.5) {
            stretches.push_back({t, t, moment.recording_time, moment.recording_time});
        }
        stretches.back().show_to = t;
        stretches.back().recording_to = moment.recording_time;
        previous = t;
    }
    // A tenth that holds a short gap in its middle reads as a steady but too low pitch: alone, it
    // is the seam of a start, stop or jump, not something played.
    std::erase_if(stretches, [](const stretch& s) { return s.recording_from == s.recording_to; });
    std::string heard;
    for (const auto& s : stretches) {
        heard += "show " + std::to_string(s.show_from) + " to " + std::to_string(s.show_to) + " at " +
                 std::to_string(s.recording_from) + " to " + std::to_string(s.recording_to) + " s of the recording\n";
    }
    ASSERT_EQ(stretches.size(), 3U) << "expected: played, silence while the clock stood, played, jump, played; heard:\n"
                                    << heard << "paused at " << paused_at << ", moved from " << moved_from << " to "
                                    << moved_to << ", ended at " << ended_at;
    // Playback begins where the clock is; what the output still held when it stopped (a few tenths
    // of a second behind the clock) is dropped, and nothing after the clock's time is heard.
    const auto began_at = [](double heard, double clock_time) { return std::abs(heard - clock_time) < 0.3; };
    const auto stopped_at = [](double heard, double clock_time) { return heard < clock_time + 0.1 && heard > clock_time - 0.5; };
    EXPECT_PRED2(began_at, stretches[0].show_from, 0.5);
    EXPECT_PRED2(stopped_at, stretches[0].show_to, paused_at);
    EXPECT_GT(stretches[1].recording_from - stretches[0].recording_to, 1.0) << "no silence while the clock stood";
    EXPECT_PRED2(began_at, stretches[1].show_from, paused_at);
    EXPECT_PRED2(stopped_at, stretches[1].show_to, moved_from);
    EXPECT_PRED2(began_at, stretches[2].show_from, moved_to);
    EXPECT_LT(stretches[2].recording_from - stretches[1].recording_to, 0.5) << "the move was heard as a pause";
    EXPECT_PRED2(stopped_at, stretches[2].show_to, ended_at);
    // After the player ended, silence only, to the end of the recording.
    ASSERT_FALSE(moments.empty());
    EXPECT_FALSE(moments.back().show_time.has_value());
    EXPECT_GT(moments.back().recording_time - stretches[2].recording_to, 1.0);
}

// Noise without its highest frequencies on both channels: the cross-correlation finds a window of
// it in one place only, and a coarse search every few frames does not miss that place.
std::vector<std::int16_t> smooth_noise(std::size_t frames)
{
    constexpr std::size_t smoothing = 8;
    std::vector<std::int16_t> samples(frames * channels);
    std::uint32_t state = 987654321;
    std::array<std::int32_t, smoothing> recent{};
    std::int32_t sum = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        state = state * 1664525U + 1013904223U;
        const std::int32_t white = static_cast<std::int32_t>(state >> 16) % 24001 - 12000;
        sum += white - recent[f % smoothing];
        recent[f % smoothing] = white;
        const auto value = static_cast<std::int16_t>(sum / static_cast<std::int32_t>(smoothing) * 2);
        samples[f * channels] = value;
        samples[f * channels + 1] = value;
    }
    return samples;
}

// The decoded sample at a fractional frame, silence outside the audio.
double sample_at(const std::vector<double>& decoded, double frame)
{
    if (frame < 0.0 || frame + 1.0 >= static_cast<double>(decoded.size())) {
        return 0.0;
    }
    const auto whole = static_cast<std::size_t>(frame);
    const double part = frame - static_cast<double>(whole);
    return decoded[whole] + (decoded[whole + 1] - decoded[whole]) * part;
}

// How late the sink heard the show, in seconds, over one window of the recording: what the
// decoded show holds at the clock's times through the window is found in the recording by
// cross-correlation, searched first every few frames, then frame by frame about the best.
struct heard_offset {
    double seconds = 0.0;
    double correlation = 0.0;
};

constexpr std::size_t offset_window = rate / 20;
constexpr std::ptrdiff_t offset_search = rate * 2 / 5;  // 0.4 s either way
constexpr std::ptrdiff_t coarse_step = 4;

std::optional<heard_offset> heard_offset_at(const std::vector<double>& recorded, const std::vector<double>& decoded,
                                            std::size_t window_start, const std::function<double(std::size_t)>& show_frame)
{
    std::vector<double> expected(offset_window);
    for (std::size_t i = 0; i < offset_window; ++i) {
        expected[i] = sample_at(decoded, show_frame(window_start + i));
    }
    const double expected_energy = rms(expected, 0, offset_window) * std::sqrt(static_cast<double>(offset_window));
    if (expected_energy <= 0.0) {
        return std::nullopt;
    }
    const auto correlation = [&](std::ptrdiff_t lag) {
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(window_start) + lag;
        if (from < 0 || static_cast<std::size_t>(from) + offset_window > recorded.size()) {
            return 0.0;
        }
        double sum = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < offset_window; ++i) {
            const double heard = recorded[static_cast<std::size_t>(from) + i];
            sum += heard * expected[i];
            energy += heard * heard;
        }
        return energy > 0.0 ? sum / (std::sqrt(energy) * expected_energy) : 0.0;
    };
    std::ptrdiff_t best = 0;
    double best_correlation = -1.0;
    const auto search = [&](std::ptrdiff_t from, std::ptrdiff_t to, std::ptrdiff_t step) {
        for (std::ptrdiff_t lag = from; lag <= to; lag += step) {
            if (const double c = correlation(lag); c > best_correlation) {
                best = lag;
                best_correlation = c;
            }
        }
    };
    search(-offset_search, offset_search, coarse_step);
    search(best - coarse_step, best + coarse_step, 1);
    return heard_offset{static_cast<double>(best) / rate, best_correlation};
}

// A start, jump or rate change of the clock, and when it was made.
struct clock_turn {
    const char* name;
    std::chrono::steady_clock::time_point at;
};

// Where the offset is measured after each turn: once the player has settled (a jump is noticed
// at the next check, within a second).
constexpr std::array<double, 4> offset_windows_after_turn = {1.2, 1.4, 1.6, 1.8};  // seconds
// Five video frames at 25 per second make 200 ms: 30 ms is under one. The recording's time base
// may read up to its latency (5 ms) early.
constexpr double heard_offset_tolerance = 0.030;  // seconds
constexpr double offset_show_seconds = 14.0;

struct turn_offsets {
    std::vector<double> found;  // sorted, in seconds
    std::string windows;        // each window's offset in milliseconds, for the messages

    double median() const
    {
        const std::size_t half = found.size() / 2;
        return found.size() % 2 == 1 ? found[half] : (found[half - 1] + found[half]) / 2;
    }
};

// The heard offsets in the windows after a turn `since_first` seconds into the recording.
turn_offsets heard_offsets_after(double since_first, const std::vector<double>& recorded, const std::vector<double>& decoded,
                                 const std::function<double(std::size_t)>& show_frame)
{
    turn_offsets offsets;
    for (const double after : offset_windows_after_turn) {
        const auto window_start = static_cast<std::size_t>((since_first + after) * rate);
        const auto offset = heard_offset_at(recorded, decoded, window_start, show_frame);
        if (offset && offset->correlation > 0.8) {
            offsets.found.push_back(offset->seconds);
            offsets.windows += " " + std::to_string(std::lround(offset->seconds * 1000.0));
        } else {
            offsets.windows += " (not found)";
        }
    }
    std::sort(offsets.found.begin(), offsets.found.end());
    return offsets;
}

void sound_server_playback_test::measure_heard_offsets(std::int32_t file_rate)
{
    ASSERT_NO_FATAL_FAILURE(load_show(smooth_noise(static_cast<std::size_t>(offset_show_seconds * file_rate)), file_rate));
    steady_fire_clock clock;
    testing::sink_recording recording(*server_);
    ASSERT_TRUE(recording.start());
    auto player = std::make_unique<audio_player>(log_, clock, 0.0, waveform_.frames_per_second,
                                                 waveform_.audio_duration, show_channels(), factory_);
    std::this_thread::sleep_for(300ms);
    std::vector<clock_turn> turns;
    turns.push_back({"the start", std::chrono::steady_clock::now()});
    clock.run_from(0.5);
    std::this_thread::sleep_for(2s);
    turns.push_back({"a jump of 3 s", std::chrono::steady_clock::now()});
    clock.run_from(clock.now() + 3.0);
    std::this_thread::sleep_for(2s);
    turns.push_back({"a rate change to 1.05", std::chrono::steady_clock::now()});
    clock.run_from(clock.now(), 1.05);
    std::this_thread::sleep_for(2s);
    player->destroy();
    const auto left = channel_of(recording.stop(), 0);
    const auto first_heard = recording.first_frame_heard();
    ASSERT_TRUE(first_heard.has_value()) << "the recording never grew";
    const auto decoded = channel_of(waveform_.waveforms[0]);
    const double decoded_rate = waveform_.frames_per_second;

    const auto heard_at = [&](std::size_t frame) {
        return *first_heard + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(static_cast<double>(frame) / rate));
    };
    const auto show_frame = [&](std::size_t frame) { return clock.time_at(heard_at(frame)) * decoded_rate; };
    for (const auto& turn : turns) {
        const double since_first = std::chrono::duration<double>(turn.at - *first_heard).count();
        ASSERT_GT(since_first, 0.0);
        const auto offsets = heard_offsets_after(since_first, left, decoded, show_frame);
        // A window the loaded machine disturbed (a gap in the sound, or no match) does not
        // decide: the median of those found does, and most must be found.
        ASSERT_GE(offsets.found.size(), offset_windows_after_turn.size() - 1)
            << "the show was not found in the recording after " << turn.name << ":" << offsets.windows;
        const long median_ms = std::lround(offsets.median() * 1000.0);
        std::cout << "heard offset of a " << file_rate << " Hz show after " << turn.name << ": " << median_ms
                  << " ms (windows:" << offsets.windows << " ms)" << std::endl;
        EXPECT_LT(std::abs(offsets.median()), heard_offset_tolerance)
            << "after " << turn.name << " the sink heard the show " << median_ms << " ms from the clock (windows:"
            << offsets.windows << " ms)";
    }
}

TEST_F(sound_server_playback_test, a_44100_hz_show_is_heard_in_time_with_the_clock_after_a_start_a_jump_and_a_rate_change)
{
    measure_heard_offsets(44100);
}

TEST_F(sound_server_playback_test, a_48000_hz_show_is_heard_in_time_with_the_clock_after_a_start_a_jump_and_a_rate_change)
{
    measure_heard_offsets(48000);
}

}  // namespace
}  // namespace Skorvan
