#pragma once

// Records the reports of a firmware update and can hold the update at one report, so a test acts
// at a known point (cancels it, changes the unit) before letting it go on.

#include "devices/reprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Skorvan::testing {

struct reprogram_report {
    reprogram_stages stage;
    std::int32_t progress;
    std::string text;
    bool operator==(const reprogram_report&) const = default;
};

inline void PrintTo(const reprogram_report& r, std::ostream* os)
{
    *os << "{" << r.stage << ", " << r.progress << ", \"" << r.text << "\"}";
}

class reprogram_recorder final : public reprogram_events {
public:
    static constexpr auto patience = std::chrono::seconds(20);

    void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) override
    {
        const reprogram_report report{stage, progress, text};
        std::function<void(const reprogram_report&)> hook;
        {
            std::unique_lock lock(mutex_);
            reports_.push_back(report);
            const bool hold = hold_when_ && !held_ && hold_when_(report);
            held_ = held_ || hold;
            changed_.notify_all();
            if (hold) {
                changed_.wait(lock, [&] { return released_; });
            }
            hook = on_report_;
        }
        if (hook) {
            hook(report);
        }
    }

    // The update stops at the first report matching `when` until release().
    void hold_at(std::function<bool(const reprogram_report&)> when)
    {
        const std::lock_guard lock(mutex_);
        hold_when_ = std::move(when);
    }
    bool wait_held()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return held_; });
    }
    void release()
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // Runs on the update's thread after each report.
    void on_report(std::function<void(const reprogram_report&)> hook)
    {
        const std::lock_guard lock(mutex_);
        on_report_ = std::move(hook);
    }

    // True once `count` updates have made their final report.
    bool wait_done(std::size_t count = 1)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return done_count_locked() >= count; });
    }

    std::vector<reprogram_report> reports() const
    {
        const std::lock_guard lock(mutex_);
        return reports_;
    }
    std::size_t done_count() const
    {
        const std::lock_guard lock(mutex_);
        return done_count_locked();
    }
    std::size_t count(const reprogram_report& report) const
    {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(reports_.begin(), reports_.end(), report));
    }

private:
    std::size_t done_count_locked() const
    {
        return static_cast<std::size_t>(std::count_if(reports_.begin(), reports_.end(),
                                                      [](const auto& r) { return r.stage == REPROGRAM_STAGE_DONE; }));
    }

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::vector<reprogram_report> reports_;
    std::function<bool(const reprogram_report&)> hold_when_;
    bool held_ = false;
    bool released_ = false;
    std::function<void(const reprogram_report&)> on_report_;
};

}  // namespace Skorvan::testing
