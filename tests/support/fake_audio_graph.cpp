/*
 * Implements a scripted audio output whose device object holds all the state, while the graph and
 * node are thin handles that refer back to it. A player creates a graph, then a node, and queues
 * frames; the test plays them one by one with complete_frame(), which advances the played count
 * and calls the player's handler. Changes to the record happen under the device's mutex and are
 * followed by a notification, which is what wakes wait_until(). The device must outlive its
 * graphs, since even a graph's destructor uses it.
 */
#include "support/fake_audio_graph.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Skorvan::testing {

class fake_audio_device::node final : public audio_frame_input_node {
public:
    explicit node(fake_audio_device& device) : device_(device) {}

    void add_frame(audio_frame frame) override
    {
        device_.change([&](record& r) {
            // The index is taken before the frame is stored: with two frames recorded, the new one
            // is number 2. Frames are never removed from the record, so queued indexes stay valid.
            device_.queue_.push_back(r.frames_added.size());
            r.frames_added.push_back(std::move(frame));
            r.frames_queued = device_.queue_.size();
        });
    }

    void set_playback_speed_factor(double factor) override
    {
        device_.change([&](record& r) { r.speed_factors.push_back(factor); });
    }

    void reset() override
    {
        device_.change([&](record& r) {
            device_.queue_.clear();
            device_.played_frames_ = 0.0;
            r.frames_queued = 0;
            ++r.resets;
        });
    }

    // Played frames less those the output still holds, never below zero: 480 played with 100 held
    // gives 380, and with 600 held gives 0.
    double heard_frames() const override
    {
        const std::lock_guard lock(device_.mutex_);
        return std::max(0.0, device_.played_frames_ - static_cast<double>(device_.held_frames_));
    }

    // Moves the played count forward without taking anything off the queue.
    void skip_frames(std::size_t frames) override
    {
        device_.change([&](record& r) {
            r.skips.push_back(frames);
            device_.played_frames_ += static_cast<double>(frames);
        });
    }

    void set_frame_completed_handler(std::function<void()> handler) override
    {
        device_.change([&](record& r) {
            // The outgoing handler is kept for deliver_late_completion(). The check stops a second
            // unsubscribe from overwriting it with an empty one.
            if (device_.handler_) {
                device_.late_handler_ = std::move(device_.handler_);
            }
            device_.handler_ = std::move(handler);
            r.subscribed = static_cast<bool>(device_.handler_);
        });
    }

private:
    fake_audio_device& device_;
};

class fake_audio_device::graph final : public audio_graph {
public:
    graph(fake_audio_device& device, std::int32_t quantum) : device_(device), quantum_(quantum) {}

    // Taking the mutex makes this wait for a handler that is still running. Both handlers are
    // dropped, so none can be called into a player whose graph is gone.
    ~graph() override
    {
        device_.change([&](record& r) {
            device_.handler_ = nullptr;
            device_.late_handler_ = nullptr;
            device_.queue_.clear();
            r.frames_queued = 0;
            r.subscribed = false;
            r.running = false;
            --r.graphs_alive;
        });
    }

    std::int32_t samples_per_quantum() const override { return quantum_; }

    audio_graph_status create_device_output_node() override
    {
        const std::lock_guard lock(device_.mutex_);
        return device_.output_failure_;
    }

    // The graph owns the node, so the pointer is good only while the graph lives and until the
    // next call here, which replaces the node.
    audio_frame_input_node* create_frame_input_node(const audio_pcm_format& format) override
    {
        device_.change([&](record& r) { r.last_input_format = format; });
        node_ = std::make_unique<node>(device_);
        return node_.get();
    }

    void start() override
    {
        device_.change([](record& r) {
            ++r.starts;
            r.running = true;
        });
    }

    void stop() override
    {
        device_.change([](record& r) {
            ++r.stops;
            r.running = false;
        });
    }

private:
    fake_audio_device& device_;
    std::int32_t quantum_;
    std::unique_ptr<node> node_;
};

void fake_audio_device::fail_graph_creation(audio_graph_status status)
{
    const std::lock_guard lock(mutex_);
    graph_failure_ = status;
}

void fake_audio_device::fail_device_output(audio_graph_status status)
{
    const std::lock_guard lock(mutex_);
    output_failure_ = status;
}

// Read when a graph is created, so existing graphs keep theirs. Zero or less brings back the
// desired quantum.
void fake_audio_device::choose_quantum(std::int32_t samples)
{
    const std::lock_guard lock(mutex_);
    quantum_ = samples;
}

void fake_audio_device::hold_heard_frames(std::size_t frames)
{
    const std::lock_guard lock(mutex_);
    held_frames_ = frames;
}

audio_graph_creation fake_audio_device::create_graph(const audio_graph_settings& settings)
{
    audio_graph_creation creation;
    std::int32_t quantum = 0;
    // The settings are recorded even when creation fails, but the counters move only on success.
    // Status and quantum are copied out under the lock, so a setter on another thread cannot make
    // them disagree below.
    change([&](record& r) {
        r.last_settings = settings;
        creation.status = graph_failure_;
        quantum = quantum_ > 0 ? quantum_ : settings.desired_samples_per_quantum;
        if (graph_failure_ == audio_graph_status::success) {
            ++r.graphs_created;
            ++r.graphs_alive;
        }
    });
    if (creation.status == audio_graph_status::success) {
        creation.graph = std::make_unique<graph>(*this, quantum);
    }
    return creation;
}

// Works whether or not the graph is running. Without a handler the frame stays queued.
bool fake_audio_device::complete_frame()
{
    bool told = false;
    {
        const std::lock_guard lock(mutex_);
        if (!queue_.empty() && handler_) {
            // Converts samples to frames: 960 samples in 2 channels count as 480. Before a format
            // is known, or if it says less than 1, one channel is assumed, which also avoids
            // dividing by zero.
            const auto channels =
                static_cast<std::size_t>(record_.last_input_format ? std::max(record_.last_input_format->channels, 1) : 1);
            played_frames_ += static_cast<double>(record_.frames_added[queue_.front()].size() / channels);
            queue_.pop_front();
            record_.frames_queued = queue_.size();
            // The mutex is held and not recursive, so a handler must not call back into the device
            // or its node; it can only signal other code to do so.
            handler_();
            told = true;
        }
    }
    changed_.notify_all();
    return told;
}

bool fake_audio_device::deliver_late_completion()
{
    const std::lock_guard lock(mutex_);
    if (!late_handler_) {
        return false;
    }
    // The handler is kept, so a test can deliver it repeatedly.
    late_handler_();
    return true;
}

fake_audio_device::record fake_audio_device::snapshot() const
{
    const std::lock_guard lock(mutex_);
    return record_;
}

std::size_t fake_audio_device::frames_added_count() const
{
    const std::lock_guard lock(mutex_);
    return record_.frames_added.size();
}

bool fake_audio_device::wait_until(const std::function<bool(const record&)>& done, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // `done` is tested at once and again after each notification, with the mutex held, so it must
    // look only at the record it is given and not call snapshot().
    return changed_.wait_for(lock, timeout, [&] { return done(record_); });
}

}  // namespace Skorvan::testing
