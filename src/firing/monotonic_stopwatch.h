#pragma once

#include "model/time_source.h"

#include <chrono>
#include <cstdint>

namespace Skorvan {

// Elapsed time on a monotonic source. Stopping and starting again accumulates; it is never reset.
// Not locked: its owner guards it.
class monotonic_stopwatch {
public:
    explicit monotonic_stopwatch(const monotonic_time_source& source) : source_(source) {}

    void start()
    {
        if (!running_) {
            started_at_ = source_.now();
            running_ = true;
        }
    }

    void stop()
    {
        if (running_) {
            accumulated_ += source_.now() - started_at_;
            running_ = false;
        }
    }

    bool is_running() const { return running_; }

    // Whole milliseconds elapsed, truncated.
    std::int64_t elapsed_ms() const
    {
        auto elapsed = accumulated_;
        if (running_) {
            elapsed += source_.now() - started_at_;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }

private:
    const monotonic_time_source& source_;
    monotonic_time_source::clock::duration accumulated_{};
    monotonic_time_source::time_point started_at_{};
    bool running_ = false;
};

}  // namespace Skorvan
