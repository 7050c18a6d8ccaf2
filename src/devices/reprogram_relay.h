#pragma once

#include "devices/reprogram.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Skorvan {

// Stands between a running firmware update and the page that watches it: passes every report on
// until the unit model lets go (its destroy), and knows whether the update is still running
// (every update ends with one REPROGRAM_STAGE_DONE report). A model keeps one per update, so it
// can refuse a second update of the same unit while the first runs.
class reprogram_relay final : public reprogram_events {
public:
    explicit reprogram_relay(reprogram_events& target) : target_(&target) {}

    void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) override
    {
        // Marked ended before the page hears of it, so a page that starts the next update from
        // the final report is not refused.
        if (stage == REPROGRAM_STAGE_DONE) {
            running_.store(false);
        }
        const std::lock_guard lock(mutex_);
        if (target_ != nullptr) {
            target_->stage_update(stage, progress, text);
        }
    }

    bool running() const { return running_.load(); }

    // No report reaches the page once this returns (a report being delivered is waited for).
    void detach()
    {
        const std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::recursive_mutex mutex_;  // guards target_; held while a report is delivered
    reprogram_events* target_;
    std::atomic<bool> running_{true};
};

}  // namespace Skorvan
