#pragma once

#include "platform/audio_graph.h"
#include "platform/audio_speed_resampler.h"

#include <QAudioFormat>

#include <functional>
#include <mutex>
#include <vector>

namespace Skorvan {

// The audio graph on Qt Multimedia. Each graph runs a thread of its own with an event loop, on
// which a QAudioSink on the default output device pulls float samples from the frame input node
// through a small resampler for the speed factor; frame-completed notifications come from there.
// Without an application object or an output device, creation fails with the matching status.
class qt_audio_graph_factory final : public audio_graph_factory {
public:
    audio_graph_creation create_graph(const audio_graph_settings& settings) override;
};

// The graph's frame input node: the player queues frames from its task, the sink pulls samples
// on the graph's thread. Safe to call from those two threads at once.
class qt_audio_frame_input_node final : public audio_frame_input_node {
public:
    // `output_format` is Float or Int16, whichever the device takes.
    qt_audio_frame_input_node(std::int32_t channels, QAudioFormat::SampleFormat output_format);

    void add_frame(audio_frame frame) override;
    void set_playback_speed_factor(double factor) override;
    void reset() override;
    void set_frame_completed_handler(std::function<void()> handler) override;

    // Fills up to `max_bytes` of the sink's buffer with whole frames (silence when nothing is
    // queued), tells the handler once for every queued frame finished, and returns the bytes
    // written.
    qint64 pull(char* data, qint64 max_bytes);

private:
    void write_samples(char* data) const;

    const std::size_t channels_;
    const QAudioFormat::SampleFormat output_format_;
    std::mutex queue_mutex_;  // guards resampler_
    audio_speed_resampler resampler_;
    // Guards handler_; held while calling it, so a replaced handler is never called afterwards.
    std::mutex handler_mutex_;
    std::function<void()> handler_;
    std::vector<float> rendered_;  // used by pull only
};

}  // namespace Skorvan
