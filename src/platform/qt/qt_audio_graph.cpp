#include "platform/qt/qt_audio_graph.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Skorvan {

namespace {

// What the sink may ask for in one read is bounded by its buffer; this is only the value we
// report as available, so a pulling sink never thinks the stream has ended.
constexpr qint64 always_available_bytes = 1 << 20;

// What the sink reads from: an endless stream, silence whenever no frame is queued. Unbuffered,
// so every frame the node renders is one the sink took (a read-ahead here would hold audio that
// the node counts as gone to the sink). Before each read it asks the sink what has been heard.
class qt_sink_source final : public QIODevice {
public:
    explicit qt_sink_source(qt_audio_frame_input_node& node) : node_(node)
    {
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void set_sink(const QAudioSink* sink) { sink_ = sink; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return always_available_bytes + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max_bytes) override
    {
        if (sink_ != nullptr) {
            const auto bytes_per_frame = static_cast<double>(std::max(sink_->format().bytesPerFrame(), 1));
            const double played = static_cast<double>(sink_->processedUSecs()) * sink_->format().sampleRate() / 1e6;
            const double held = static_cast<double>(std::max<qsizetype>(sink_->bufferSize() - sink_->bytesFree(), 0)) / bytes_per_frame;
            node_.output_heard(played, held, std::chrono::steady_clock::now());
        }
        return node_.pull(data, max_bytes);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qt_audio_frame_input_node& node_;
    const QAudioSink* sink_ = nullptr;
};

class qt_audio_graph final : public audio_graph {
public:
    explicit qt_audio_graph(std::int32_t samples_per_quantum) : samples_per_quantum_(samples_per_quantum)
    {
        thread_.setObjectName(QStringLiteral("audio graph"));
        thread_.start();
        context_.moveToThread(&thread_);
    }

    qt_audio_graph(const qt_audio_graph&) = delete;
    qt_audio_graph& operator=(const qt_audio_graph&) = delete;

    ~qt_audio_graph() override
    {
        on_graph_thread([this] {
            if (sink_) {
                sink_->stop();
            }
            sink_.reset();
            source_.reset();
            node_.reset();
        });
        thread_.quit();
        thread_.wait();
    }

    std::int32_t samples_per_quantum() const override { return samples_per_quantum_; }

    audio_graph_status create_device_output_node() override
    {
        bool found = false;
        on_graph_thread([this, &found] {
            device_ = QMediaDevices::defaultAudioOutput();
            found = !device_.isNull();
        });
        return found ? audio_graph_status::success : audio_graph_status::device_not_available;
    }

    audio_frame_input_node* create_frame_input_node(const audio_pcm_format& format) override
    {
        if (node_ || format.channels <= 0 || format.frames_per_second <= 0 || format.bits_per_sample != 16) {
            return nullptr;
        }
        on_graph_thread([this, &format] {
            if (device_.isNull()) {
                return;
            }
            QAudioFormat output;
            output.setSampleRate(format.frames_per_second);
            output.setChannelCount(format.channels);
            output.setSampleFormat(QAudioFormat::Float);
            if (!device_.isFormatSupported(output)) {
                output.setSampleFormat(QAudioFormat::Int16);
                if (!device_.isFormatSupported(output)) {
                    return;
                }
            }
            node_ = std::make_unique<qt_audio_frame_input_node>(format.channels, format.frames_per_second,
                                                                output.sampleFormat());
            source_ = std::make_unique<qt_sink_source>(*node_);
            sink_ = std::make_unique<QAudioSink>(device_, output);
            source_->set_sink(sink_.get());
        });
        return node_.get();
    }

    void start() override
    {
        on_graph_thread([this] {
            if (sink_ && sink_->state() == QAudio::StoppedState) {
                node_->restart_output();
                sink_->start(source_.get());
            }
        });
    }

    void stop() override
    {
        on_graph_thread([this] {
            if (sink_) {
                sink_->stop();
            }
        });
    }

private:
    // Runs `work` on the graph's thread and waits for it; the sink and the node live there.
    template <typename Work>
    void on_graph_thread(Work&& work)
    {
        QMetaObject::invokeMethod(&context_, std::forward<Work>(work), Qt::BlockingQueuedConnection);
    }

    const std::int32_t samples_per_quantum_;
    QThread thread_;
    QObject context_;  // lives on thread_, the target of on_graph_thread
    QAudioDevice device_;  // set and read on thread_ only
    // Made, used and destroyed on thread_ only.
    std::unique_ptr<qt_audio_frame_input_node> node_;
    std::unique_ptr<qt_sink_source> source_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

qt_audio_frame_input_node::qt_audio_frame_input_node(std::int32_t channels, std::int32_t frames_per_second,
                                                     QAudioFormat::SampleFormat output_format)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      frames_per_second_(std::max(frames_per_second, 1)),
      output_format_(output_format),
      resampler_(channels)
{
    marks_.push_back({0.0, 0.0});
}

void qt_audio_frame_input_node::add_frame(audio_frame frame)
{
    const std::lock_guard lock(queue_mutex_);
    resampler_.add_frame(std::move(frame));
}

void qt_audio_frame_input_node::set_playback_speed_factor(double factor)
{
    const std::lock_guard lock(queue_mutex_);
    resampler_.set_speed(factor);
}

void qt_audio_frame_input_node::reset()
{
    const std::lock_guard lock(queue_mutex_);
    resampler_.reset();
    // What the sink still holds from before is no part of what is queued from now on.
    marks_.clear();
    marks_.push_back({output_frames_, 0.0});
}

void qt_audio_frame_input_node::skip_frames(std::size_t frames)
{
    const std::lock_guard lock(queue_mutex_);
    resampler_.skip(frames);
}

void qt_audio_frame_input_node::restart_output()
{
    const std::lock_guard lock(queue_mutex_);
    output_frames_ = 0.0;
    marks_.clear();
    marks_.push_back({0.0, resampler_.consumed_frames()});
    heard_.reset();
}

void qt_audio_frame_input_node::output_heard(double played_frames, double held_frames,
                                             std::chrono::steady_clock::time_point when)
{
    const std::lock_guard lock(queue_mutex_);
    // A sink whose played time already leaves out what it holds (and the device's latency) says
    // more than its buffer's fill, which lags the server by up to a request; one whose played
    // time is all it took says nothing of either, and its buffer's fill is the best there is.
    const double heard = played_frames < output_frames_ ? played_frames : output_frames_ - held_frames;
    heard_ = heard_report{std::max(0.0, heard), when};
}

double qt_audio_frame_input_node::heard_frames() const { return heard_frames_at(std::chrono::steady_clock::now()); }

double qt_audio_frame_input_node::heard_frames_at(std::chrono::steady_clock::time_point now) const
{
    const std::lock_guard lock(queue_mutex_);
    if (!heard_) {
        return 0.0;
    }
    // Once it plays, the sink plays on at its rate between reports, never past what it has taken;
    // before its first frame is heard it may still be filling up.
    double output = heard_->output_frames;
    if (output > 0.0) {
        const double since = std::chrono::duration<double>(now - heard_->when).count();
        output = std::min(output + std::max(since, 0.0) * frames_per_second_, output_frames_);
    }
    const auto after = std::find_if(marks_.begin(), marks_.end(), [&](const pull_mark& m) { return m.output_frames >= output; });
    if (after == marks_.begin()) {
        return after->input_frames;
    }
    if (after == marks_.end()) {
        return marks_.back().input_frames;
    }
    const auto before = std::prev(after);
    const double span = after->output_frames - before->output_frames;
    const double part = span > 0.0 ? (output - before->output_frames) / span : 1.0;
    return before->input_frames + (after->input_frames - before->input_frames) * part;
}

void qt_audio_frame_input_node::forget_old_marks()
{
    // A sink holds well under this much; older marks can no longer be heard.
    const double kept = 4.0 * frames_per_second_;
    while (marks_.size() > 2 && marks_[1].output_frames < output_frames_ - kept) {
        marks_.pop_front();
    }
}

void qt_audio_frame_input_node::set_frame_completed_handler(std::function<void()> handler)
{
    const std::lock_guard lock(handler_mutex_);
    handler_ = std::move(handler);
}

qint64 qt_audio_frame_input_node::pull(char* data, qint64 max_bytes)
{
    const std::size_t bytes_per_sample = output_format_ == QAudioFormat::Float ? sizeof(float) : sizeof(std::int16_t);
    const std::size_t frames = max_bytes > 0 ? static_cast<std::size_t>(max_bytes) / (bytes_per_sample * channels_) : 0;
    rendered_.resize(frames * channels_);
    std::size_t finished = 0;
    {
        const std::lock_guard lock(queue_mutex_);
        finished = resampler_.render(rendered_);
        output_frames_ += static_cast<double>(frames);
        marks_.push_back({output_frames_, resampler_.consumed_frames()});
        forget_old_marks();
    }
    write_samples(data);
    if (finished > 0) {
        const std::lock_guard lock(handler_mutex_);
        for (std::size_t i = 0; i < finished && handler_; ++i) {
            handler_();
        }
    }
    return static_cast<qint64>(rendered_.size() * bytes_per_sample);
}

void qt_audio_frame_input_node::write_samples(char* data) const
{
    if (output_format_ == QAudioFormat::Float) {
        std::memcpy(data, rendered_.data(), rendered_.size() * sizeof(float));
        return;
    }
    for (std::size_t i = 0; i < rendered_.size(); ++i) {
        const float scaled = std::clamp(rendered_[i] * 32768.0F, -32768.0F, 32767.0F);
        const auto sample = static_cast<std::int16_t>(std::lround(scaled));
        std::memcpy(data + i * sizeof(sample), &sample, sizeof(sample));
    }
}

audio_graph_creation qt_audio_graph_factory::create_graph(const audio_graph_settings& settings)
{
    audio_graph_creation creation;
    if (QCoreApplication::instance() == nullptr) {
        creation.status = audio_graph_status::unknown_failure;
        return creation;
    }
    if (settings.encoding.frames_per_second <= 0 || settings.encoding.channels <= 0) {
        creation.status = audio_graph_status::format_not_supported;
        return creation;
    }
    // The sink takes what it is given; the desired quantum is the closest one there is.
    const std::int32_t quantum = settings.desired_samples_per_quantum > 0 ? settings.desired_samples_per_quantum
                                                                          : settings.encoding.frames_per_second / 10;
    creation.graph = std::make_unique<qt_audio_graph>(quantum);
    creation.status = audio_graph_status::success;
    return creation;
}

}  // namespace Skorvan
