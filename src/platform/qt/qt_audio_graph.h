#pragma once

#include "platform/audio_graph.h"
#include "platform/audio_speed_resampler.h"

#include <QAudioFormat>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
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
//
// What is heard lags what the sink pulled by what it holds: the node keeps, for every pull, how
// many output frames the sink had taken by its end and how far into the queued input that was,
// and the sink reports before each pull how much of its output has been heard; the two give the
// input frame being heard, at whatever speeds the pulls were made.
class qt_audio_frame_input_node final : public audio_frame_input_node {
public:
    // `output_format` is Float or Int16, whichever the device takes.
    qt_audio_frame_input_node(std::int32_t channels, std::int32_t frames_per_second,
                              QAudioFormat::SampleFormat output_format);

    void add_frame(audio_frame frame) override;
    void set_playback_speed_factor(double factor) override;
    void reset() override;
    double heard_frames() const override;
    // heard_frames() as it is at `now`.
    double heard_frames_at(std::chrono::steady_clock::time_point now) const;
    void skip_frames(std::size_t frames) override;
    void set_frame_completed_handler(std::function<void()> handler) override;

    // The sink starts anew: no output taken, none heard.
    void restart_output();
    // What the sink reports, at `when`: the time it has played out as output frames, and the
    // output frames its buffer still holds (used only when the played time is all it took).
    void output_heard(double played_frames, double held_frames, std::chrono::steady_clock::time_point when);

    // Fills up to `max_bytes` of the sink's buffer with whole frames (silence when nothing is
    // queued), tells the handler once for every queued frame finished, and returns the bytes
    // written.
    qint64 pull(char* data, qint64 max_bytes);

private:
    // After a pull: the output frames taken so far, and the input consumed by then.
    struct pull_mark {
        double output_frames;
        double input_frames;
    };
    struct heard_report {
        double output_frames;
        std::chrono::steady_clock::time_point when;
    };

    void write_samples(char* data) const;
    void forget_old_marks();

    const std::size_t channels_;
    const double frames_per_second_;
    const QAudioFormat::SampleFormat output_format_;
    // Guards resampler_ and the bookkeeping of what was taken and heard below it.
    mutable std::mutex queue_mutex_;
    audio_speed_resampler resampler_;
    double output_frames_ = 0.0;  // taken by the sink since it started
    std::deque<pull_mark> marks_;  // oldest first, the last two seconds or so
    std::optional<heard_report> heard_;
    // Guards handler_; held while calling it, so a replaced handler is never called afterwards.
    std::mutex handler_mutex_;
    std::function<void()> handler_;
    std::vector<float> rendered_;  // used by pull only
};

}  // namespace Skorvan
