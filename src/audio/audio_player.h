#pragma once

#include "audio/audio_samples.h"
#include "platform/audio_graph.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <stop_token>
#include <thread>
#include <vector>

namespace Skorvan {

class debug_log;

namespace DataModels {
class fire_timer;
struct fire_timer_state;
}

// Plays show audio in step with a fire clock: plays while the clock runs inside the audio, stops
// when it stands or leaves it, and follows it by small speed changes, or by a jump when the
// error grows large. Where the audio is, is what the output says the listener hears, not what it
// has taken: the output holds a good tenth of a second. A start that is heard late (the output
// opening and filling up) is caught up once by passing over the difference. All work happens on the player's own task; the clock, the debug log and the
// graph factory must outlive the player (destroy or the destructor joins the task).
class audio_player {
public:
    audio_player(const debug_log& dbg_log, DataModels::fire_timer& timer, double cue_in, std::int32_t frames_per_second,
                 double audio_duration, std::vector<audio_sample_array> waveforms, audio_graph_factory& graph_factory);
    ~audio_player();
    audio_player(const audio_player&) = delete;
    audio_player& operator=(const audio_player&) = delete;

    // Ends the task: playback stops, the graph is released, and the call returns once it has.
    void destroy();

private:
    static constexpr std::size_t sync_error_filter_length = 10;

    void run(const std::stop_token& cancel);
    bool build_graph();
    void end_task(const char* why);
    void start_stop_check();
    void start_playback(double clock_time);
    void stop_playback();
    void queue_frame();
    // The show time being heard, none before the output's first frame is heard.
    std::optional<double> heard_position() const;
    void align_start(double now, std::optional<double> heard);
    void synchronise(const DataModels::fire_timer_state& reading, std::optional<double> heard);
    // Sets the speed to `rate` less the correction of the average error; returns the speed.
    double follow_rate(double rate);
    void frame_completed(std::uint64_t subscription);

    const debug_log& dbg_log_;
    audio_graph_factory& graph_factory_;
    // Released once for every frame the graph has finished playing.
    std::counting_semaphore<> replenish_buffers_sema_{0};
    std::vector<audio_sample_array> waveforms_;
    std::int32_t frames_available_;
    std::int32_t frames_per_second_;
    double audio_duration_;
    std::unique_ptr<audio_graph> audio_graph_;
    audio_frame_input_node* audio_frame_input_node_ = nullptr;  // owned by audio_graph_
    bool audio_graph_started_ = false;
    std::int32_t playback_position_frame_ = 0;  // the next frame to queue
    std::int32_t playback_start_frame_ = 0;     // the frame the current playback began with
    bool start_aligned_ = false;                // the current playback's start was checked
    double applied_rate_ = 1.0;                 // the clock rate the speed last followed
    DataModels::fire_timer& timer_;
    double cue_in_;
    double cue_out_;
    std::array<double, sync_error_filter_length> sync_error_filter_buffer_{};
    std::size_t sync_error_filter_buffer_pos_ = 0;
    double sync_error_filter_buffer_sum_ = 0.0;
    double sync_error_filter_interval_last_ = 0.0;

    // Guards completion_subscription_: only the subscription of the current playback may release
    // the semaphore, so a notification that races a stop is dropped.
    std::mutex completion_mutex_;
    std::uint64_t completion_subscription_ = 0;

    // Last, so it starts after every field is set and is joined before any is destroyed.
    std::jthread task_;
};

}  // namespace Skorvan
