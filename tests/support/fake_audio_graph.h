#pragma once

// A scripted audio output for player tests: it plays nothing, records what it is fed, and plays a
// queued frame only when the test says so. Every call is safe from any thread; `wait_until` lets a
// test wait for what a player's task does, without sleeping.

#include "platform/audio_graph.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Skorvan::testing {

class fake_audio_device final : public audio_graph_factory {
public:
    // What the device has seen so far.
    struct record {
        std::size_t graphs_created = 0;
        std::size_t graphs_alive = 0;
        std::optional<audio_graph_settings> last_settings;
        std::optional<audio_pcm_format> last_input_format;
        std::vector<audio_frame> frames_added;  // every frame ever queued, in order
        std::size_t frames_queued = 0;          // queued and not yet played or reset away
        std::vector<double> speed_factors;      // every speed set, in order
        std::vector<std::size_t> skips;         // every skip_frames count, in order
        std::size_t starts = 0;
        std::size_t stops = 0;
        std::size_t resets = 0;
        bool running = false;
        bool subscribed = false;
    };

    // Graph creation reports this status (and no graph) instead of succeeding.
    void fail_graph_creation(audio_graph_status status);
    // The output node reports this status instead of succeeding.
    void fail_device_output(audio_graph_status status);
    // Quantum the graph chooses; by default the desired one.
    void choose_quantum(std::int32_t samples);
    // The output holds this many played input frames before they are heard; none by default.
    void hold_heard_frames(std::size_t frames);

    audio_graph_creation create_graph(const audio_graph_settings& settings) override;

    // Plays the oldest queued frame and tells the subscriber, as the audio thread would. False
    // when nothing is queued or nobody listens.
    bool complete_frame();
    // Calls the handler that was unsubscribed last, as a notification racing a stop would. False
    // when there is none or its graph is gone.
    bool deliver_late_completion();

    record snapshot() const;
    // How many frames were ever queued (cheaper than a snapshot).
    std::size_t frames_added_count() const;
    // Waits until `done` holds for the record; false after `timeout`.
    bool wait_until(const std::function<bool(const record&)>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    class graph;
    class node;

    template <typename Change>
    void change(Change&& how)
    {
        {
            const std::lock_guard lock(mutex_);
            how(record_);
        }
        changed_.notify_all();
    }

    // Guards everything below; handlers are called with it held, so none runs after unsubscribing.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    record record_;
    std::deque<std::size_t> queue_;  // indexes into record_.frames_added
    std::function<void()> handler_;
    std::function<void()> late_handler_;
    audio_graph_status graph_failure_ = audio_graph_status::success;
    audio_graph_status output_failure_ = audio_graph_status::success;
    std::int32_t quantum_ = 0;
    std::size_t held_frames_ = 0;
    double played_frames_ = 0.0;  // played or skipped since the last reset
};

}  // namespace Skorvan::testing
