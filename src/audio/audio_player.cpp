#include "audio/audio_player.h"

#include "model/debug_log.h"
#include "model/fire_timer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace Skorvan {

namespace {

// How long the task waits for a completed frame before it looks at the clock instead.
constexpr std::chrono::milliseconds start_stop_check_period{10};
// Frames queued at a start: about 4.8 s at the desired quantum, enough to ride out a stalled task.
constexpr int frames_queued_at_start = 48;
// The synchronisation acts once per second of fire time.
constexpr double sync_check_interval = 1.0;
// An average error beyond this is corrected by a jump, below it by the speed.
constexpr double sync_jump_threshold = 0.2;
// At the jump threshold the speed differs from the clock's rate by this much.
constexpr double sync_speed_correction_at_threshold = 0.04;
// A start heard later than this behind the clock (and less than a jump) is caught up at once,
// measured once this much of it was heard: the output's first reports of what it played are
// rough.
constexpr double start_alignment_tolerance = 0.005;
constexpr double start_alignment_after = 0.15;
// A clock rate that moved by more than this is followed at once, not at the next check.
constexpr double rate_change_threshold = 0.0005;

std::string text(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string text(std::int64_t value) { return std::to_string(value); }

std::int32_t shortest_length(const std::vector<audio_sample_array>& waveforms)
{
    if (waveforms.empty()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    std::size_t shortest = std::numeric_limits<std::size_t>::max();
    for (const auto& channel : waveforms) {
        shortest = std::min(shortest, channel ? channel->size() : 0);
    }
    return static_cast<std::int32_t>(std::min<std::size_t>(shortest, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

audio_player::audio_player(const debug_log& dbg_log, DataModels::fire_timer& timer, double cue_in,
                           std::int32_t frames_per_second, double audio_duration,
                           std::vector<audio_sample_array> waveforms, audio_graph_factory& graph_factory)
    : dbg_log_(dbg_log),
      graph_factory_(graph_factory),
      waveforms_(std::move(waveforms)),
      frames_available_(shortest_length(waveforms_)),
      frames_per_second_(frames_per_second),
      audio_duration_(audio_duration),
      timer_(timer),
      cue_in_(cue_in),
      cue_out_(cue_in + audio_duration)
{
    dbg_log_.log("audio_player: new, timer now: " + timer_.time_get().to_string() + ", cue_in: " + text(cue_in_) +
                 ", frames_per_second: " + text(std::int64_t{frames_per_second_}) +
                 ", audio_duration: " + text(audio_duration_) +
                 ", waveform count: " + text(static_cast<std::int64_t>(waveforms_.size())) +
                 ", cue_out: " + text(cue_out_) + ", frames_available: " + text(std::int64_t{frames_available_}));
    task_ = std::jthread([this](const std::stop_token& cancel) { run(cancel); });
}

audio_player::~audio_player() { destroy(); }

void audio_player::destroy()
{
    if (task_.joinable()) {
        task_.request_stop();
        task_.join();
    }
}

bool audio_player::build_graph()
{
    const bool playable = !waveforms_.empty() && frames_per_second_ > 0 &&
                          std::all_of(waveforms_.begin(), waveforms_.end(), [](const auto& c) { return c != nullptr; });
    if (!playable) {
        dbg_log_.log("audio_player: nothing to play, waveform count: " + text(static_cast<std::int64_t>(waveforms_.size())) +
                     ", frames_per_second: " + text(std::int64_t{frames_per_second_}));
        return false;
    }
    const auto channels = static_cast<std::int32_t>(waveforms_.size());
    audio_graph_settings settings;
    settings.encoding = {frames_per_second_, channels, 32};
    settings.desired_samples_per_quantum = frames_per_second_ / 10;
    auto created = graph_factory_.create_graph(settings);
    if (created.status != audio_graph_status::success || !created.graph) {
        dbg_log_.log("audio_player: audio graph creation failed: " + std::string(to_string(created.status)));
        return false;
    }
    if (created.graph->samples_per_quantum() <= 0) {
        dbg_log_.log("audio_player: audio graph creation failed: no quantum at " + text(std::int64_t{frames_per_second_}) +
                     " frames per second");
        return false;
    }
    if (const auto output = created.graph->create_device_output_node(); output != audio_graph_status::success) {
        dbg_log_.log("audio_player: audio device output node creation failed: " + std::string(to_string(output)));
        return false;
    }
    audio_frame_input_node_ = created.graph->create_frame_input_node({frames_per_second_, channels, 16});
    if (audio_frame_input_node_ == nullptr) {
        dbg_log_.log("audio_player: audio frame input node creation failed");
        return false;
    }
    audio_graph_ = std::move(created.graph);
    return true;
}

void audio_player::run(const std::stop_token& cancel)
{
    bool built = false;
    try {
        built = build_graph();
    } catch (const std::exception& error) {
        dbg_log_.log(std::string("audio_player: audio graph creation failed: ") + error.what());
    }
    if (!built) {
        end_task("no audio graph");
        return;
    }
    while (!cancel.stop_requested()) {
        try {
            if (!replenish_buffers_sema_.try_acquire_for(start_stop_check_period)) {
                start_stop_check();
            } else if (audio_graph_started_) {
                queue_frame();
                // What is heard first, then the clock: a reading of the clock is the last thing
                // the task does for a frame.
                const auto heard = heard_position();
                const auto reading = timer_.time_get();
                if (!start_aligned_) {
                    align_start(reading.time, heard);
                }
                synchronise(reading, heard);
            }
        } catch (const std::exception& error) {
            dbg_log_.log(std::string("audio_player: general exception: ") + error.what());
        }
    }
    dbg_log_.log("audio_player: task cancelled: the player was destroyed");
    end_task("cancelled");
}

void audio_player::end_task(const char* why)
{
    try {
        stop_playback();
    } catch (const std::exception& error) {
        dbg_log_.log(std::string("audio_player: general exception: ") + error.what());
    }
    audio_frame_input_node_ = nullptr;
    audio_graph_.reset();
    waveforms_.clear();
    dbg_log_.log(std::string("audio_player: task ended: ") + why);
}

void audio_player::start_stop_check()
{
    const auto reading = timer_.time_get();
    if (reading.rate <= 0.0 || reading.time >= cue_out_) {
        stop_playback();
    } else if (reading.time >= cue_in_) {
        start_playback(reading.time);
    }
}

void audio_player::start_playback(double clock_time)
{
    if (audio_graph_started_) {
        return;
    }
    dbg_log_.log("audio_player: to begin at: " + text(clock_time));
    audio_frame_input_node_->set_playback_speed_factor(1.0);
    sync_error_filter_buffer_.fill(0.0);
    sync_error_filter_buffer_pos_ = 0;
    sync_error_filter_buffer_sum_ = 0.0;
    sync_error_filter_interval_last_ = clock_time;
    playback_position_frame_ = static_cast<std::int32_t>((clock_time - cue_in_) * frames_per_second_);
    playback_start_frame_ = playback_position_frame_;
    start_aligned_ = false;
    applied_rate_ = 1.0;
    for (int i = 0; i < frames_queued_at_start; ++i) {
        queue_frame();
    }
    std::uint64_t subscription = 0;
    {
        const std::lock_guard lock(completion_mutex_);
        subscription = ++completion_subscription_;
    }
    audio_frame_input_node_->set_frame_completed_handler([this, subscription] { frame_completed(subscription); });
    audio_graph_started_ = true;
    audio_graph_->start();
}

void audio_player::stop_playback()
{
    if (!audio_graph_started_) {
        return;
    }
    audio_graph_started_ = false;
    {
        const std::lock_guard lock(completion_mutex_);
        ++completion_subscription_;
    }
    audio_frame_input_node_->set_frame_completed_handler({});
    audio_frame_input_node_->reset();
    audio_graph_->stop();
    while (replenish_buffers_sema_.try_acquire()) {
    }
}

void audio_player::frame_completed(std::uint64_t subscription)
{
    const std::lock_guard lock(completion_mutex_);
    if (subscription == completion_subscription_) {
        replenish_buffers_sema_.release();
    }
}

void audio_player::queue_frame()
{
    const std::int32_t quantum = audio_graph_->samples_per_quantum();
    const std::size_t channels = waveforms_.size();
    audio_frame frame(static_cast<std::size_t>(quantum) * channels);
    std::size_t out = 0;
    for (std::int32_t i = 0; i < quantum; ++i) {
        const std::int64_t position = std::int64_t{playback_position_frame_} + i;
        if (position >= 0 && position < frames_available_) {
            for (const auto& channel : waveforms_) {
                frame[out++] = (*channel)[static_cast<std::size_t>(position)];
            }
        } else {
            out += channels;  // past the audio's end: silence
        }
    }
    playback_position_frame_ += quantum;
    audio_frame_input_node_->add_frame(std::move(frame));
}

std::optional<double> audio_player::heard_position() const
{
    const double heard = audio_frame_input_node_->heard_frames();
    if (heard <= 0.0) {
        return std::nullopt;
    }
    return (static_cast<double>(playback_start_frame_) + heard) / frames_per_second_;
}

void audio_player::align_start(double now, std::optional<double> heard)
{
    if (!heard || *heard < static_cast<double>(playback_start_frame_) / frames_per_second_ + start_alignment_after) {
        return;
    }
    start_aligned_ = true;
    const double late = (now - cue_in_) - *heard;
    if (late <= start_alignment_tolerance || late >= sync_jump_threshold) {
        return;
    }
    const auto frames = static_cast<std::size_t>(std::lround(late * frames_per_second_));
    dbg_log_.log("audio_player: start heard " + text(late) + " s late, passing over " +
                 text(static_cast<std::int64_t>(frames)) + " frames");
    audio_frame_input_node_->skip_frames(frames);
}

void audio_player::synchronise(const DataModels::fire_timer_state& reading, std::optional<double> heard)
{
    const double now = reading.time;
    // A clock that went back (timecode rewound) is checked at once rather than a second later than
    // the last check, so the audio does not run on ahead of it.
    const double since_last_check = now - sync_error_filter_interval_last_;
    if (since_last_check >= 0.0 && since_last_check < sync_check_interval) {
        // A changed rate is followed at once; waiting for the check would let the error grow.
        if (std::abs(reading.rate - applied_rate_) > rate_change_threshold) {
            const double speed = follow_rate(reading.rate);
            dbg_log_.log("audio_player: rate changed: " + text(reading.rate) + ", speed: " + text(speed));
        }
        return;
    }
    // Until the output's first frame is heard there is no error to measure; the next frame checks.
    if (!heard) {
        return;
    }
    sync_error_filter_interval_last_ = now;

    const double playback_position = *heard;
    const double expected_position = now - cue_in_;
    const double error = playback_position - expected_position;
    sync_error_filter_buffer_sum_ += error - sync_error_filter_buffer_[sync_error_filter_buffer_pos_];
    sync_error_filter_buffer_[sync_error_filter_buffer_pos_] = error;
    sync_error_filter_buffer_pos_ = (sync_error_filter_buffer_pos_ + 1) % sync_error_filter_length;
    const double average = sync_error_filter_buffer_sum_ / sync_error_filter_length;

    if (std::abs(average) > sync_jump_threshold) {
        dbg_log_.log("audio_player: out of step, average error: " + text(average) + ", jumping to: " + text(now));
        stop_playback();
        // Outside the audio the start/stop check takes over once the clock is back inside.
        if (now >= cue_in_ && now < cue_out_) {
            start_playback(now);
        }
        return;
    }
    const double speed = follow_rate(reading.rate);
    dbg_log_.log("audio_player: sync position: " + text(playback_position) + ", expected: " + text(expected_position) +
                 ", error: " + text(error) + ", average: " + text(average) + ", rate: " + text(reading.rate) +
                 ", speed: " + text(speed));
}

double audio_player::follow_rate(double rate)
{
    const double average = sync_error_filter_buffer_sum_ / sync_error_filter_length;
    const double correction = average * sync_speed_correction_at_threshold / sync_jump_threshold;
    // The rate to three decimals, divided as a real number so rates below 1 do not become 0.
    const double speed = std::trunc(rate * 1000.0) / 1000.0 - correction;
    audio_frame_input_node_->set_playback_speed_factor(speed);
    applied_rate_ = rate;
    return speed;
}

}  // namespace Skorvan
