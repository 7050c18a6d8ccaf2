#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Skorvan {

// An audio output graph as the show-audio player uses it: one frame input node fed one quantum of
// interleaved 16-bit frames at a time, connected to the default output device. Backends: the Qt
// Multimedia one in platform/qt and a scripted one for tests.

struct audio_pcm_format {
    std::int32_t frames_per_second = 0;
    std::int32_t channels = 0;
    std::int32_t bits_per_sample = 16;
};

struct audio_graph_settings {
    // The format the graph mixes in (our backends mix 32-bit float whatever this says).
    audio_pcm_format encoding;
    // The graph picks the quantum closest to this many frames.
    std::int32_t desired_samples_per_quantum = 0;
};

enum class audio_graph_status {
    success,
    unknown_failure,
    device_not_available,
    format_not_supported,
};

constexpr std::string_view to_string(audio_graph_status status)
{
    switch (status) {
    case audio_graph_status::success: return "success";
    case audio_graph_status::unknown_failure: return "unknown failure";
    case audio_graph_status::device_not_available: return "device not available";
    case audio_graph_status::format_not_supported: return "format not supported";
    }
    return "unknown failure";
}

// Interleaved samples of one quantum: channels x samples_per_quantum values.
using audio_frame = std::vector<std::int16_t>;

class audio_frame_input_node {
public:
    virtual ~audio_frame_input_node() = default;

    // Queues a frame behind those already queued; playback takes them in order.
    virtual void add_frame(audio_frame frame) = 0;

    // Playback speed: 1.0 plays at the format's rate, 1.01 one percent faster.
    virtual void set_playback_speed_factor(double factor) = 0;

    // Drops every queued frame without announcing it, and counts what is heard from zero again.
    virtual void reset() = 0;

    // Input frames queued since the last reset() that the listener has heard by now: what the
    // output has taken, less what it still holds (its buffer and the latency the sound server
    // reports for the device). A part frame at speeds other than 1.
    virtual double heard_frames() const = 0;

    // Passes over the next `frames` input frames the output has not taken yet, as if played (each
    // queued frame passed over counts as completed): a late start catches up without a restart.
    virtual void skip_frames(std::size_t frames) = 0;

    // Called on the graph's own thread each time a queued frame has been played out. Once this
    // returns with another handler (or none), the previous handler is never called again.
    virtual void set_frame_completed_handler(std::function<void()> handler) = 0;

protected:
    audio_frame_input_node() = default;
    audio_frame_input_node(const audio_frame_input_node&) = default;
    audio_frame_input_node& operator=(const audio_frame_input_node&) = default;
};

class audio_graph {
public:
    virtual ~audio_graph() = default;

    // Frames per quantum the graph chose; every frame fed to it holds this many.
    virtual std::int32_t samples_per_quantum() const = 0;

    // Opens the default output device.
    virtual audio_graph_status create_device_output_node() = 0;

    // A frame input node in `format`, connected to the device output; owned by the graph, null
    // when the format cannot be played.
    virtual audio_frame_input_node* create_frame_input_node(const audio_pcm_format& format) = 0;

    virtual void start() = 0;
    virtual void stop() = 0;

protected:
    audio_graph() = default;
    audio_graph(const audio_graph&) = default;
    audio_graph& operator=(const audio_graph&) = default;
};

struct audio_graph_creation {
    audio_graph_status status = audio_graph_status::unknown_failure;
    std::unique_ptr<audio_graph> graph;  // present exactly when status is success
};

class audio_graph_factory {
public:
    virtual ~audio_graph_factory() = default;

    // Safe to call from any thread.
    virtual audio_graph_creation create_graph(const audio_graph_settings& settings) = 0;

protected:
    audio_graph_factory() = default;
    audio_graph_factory(const audio_graph_factory&) = default;
    audio_graph_factory& operator=(const audio_graph_factory&) = default;
};

}  // namespace Skorvan
