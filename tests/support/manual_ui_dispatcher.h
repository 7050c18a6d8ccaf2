#pragma once

// A UI dispatcher for tests: posted work waits until the test runs it, on the test's thread, high
// priority first and in posting order within a priority. UI timers tick on a manual clock.
//
//     manual_wait_clock clock;
//     manual_ui_dispatcher ui(clock);
//     page.start_polling(ui);             // creates a 500 ms UI timer
//     ui.advance(std::chrono::seconds(1)); // two ticks, each followed by the work it posted
//     ui.run_until_idle();                // whatever background threads posted meanwhile

#include "platform/ui_dispatcher.h"
#include "support/manual_wait_clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Skorvan::testing {

class manual_ui_dispatcher final : public ui_dispatcher {
public:
    explicit manual_ui_dispatcher(manual_wait_clock& clock) : clock_(clock) {}

    void post(priority level, std::function<void()> work) override
    {
        const std::lock_guard lock(mutex_);
        queues_[static_cast<std::size_t>(level)].push_back(std::move(work));
    }

    std::unique_ptr<ui_timer> create_timer() override { return std::make_unique<manual_timer>(*this); }

    // Runs posted work, including work posted while running, until none is left; returns how
    // many pieces ran.
    std::size_t run_until_idle()
    {
        std::size_t ran = 0;
        while (run_one()) {
            ++ran;
        }
        return ran;
    }

    // Runs the next piece of posted work, if any; true if one ran.
    bool run_one()
    {
        auto work = take_next();
        if (!work) {
            return false;
        }
        work();
        return true;
    }

    // Moves the clock forward by `by`, stopping at each timer tick that falls due on the way to
    // run the tick and then everything posted, as the UI thread would.
    void advance(std::chrono::steady_clock::duration by)
    {
        const auto end = clock_.now() + by;
        run_until_idle();
        while (manual_timer* due = earliest_timer_before(end)) {
            clock_.advance(due->next_tick - clock_.now());
            due->next_tick += due->interval;
            auto tick = due->tick;  // a copy: the tick may restart or destroy its timer
            tick();
            run_until_idle();
        }
        clock_.advance(end - clock_.now());
        run_until_idle();
    }

    // Timers started and not stopped; the test's thread only.
    std::size_t running_timers() const { return timers_.size(); }

    std::size_t pending() const
    {
        const std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& queue : queues_) {
            count += queue.size();
        }
        return count;
    }

private:
    struct manual_timer final : ui_timer {
        explicit manual_timer(manual_ui_dispatcher& owner) : dispatcher(owner) {}
        ~manual_timer() override { stop(); }

        void start(std::chrono::milliseconds period, std::function<void()> work) override
        {
            stop();
            interval = period;
            tick = std::move(work);
            next_tick = dispatcher.clock_.now() + interval;
            dispatcher.timers_.push_back(this);
        }
        void stop() override { std::erase(dispatcher.timers_, this); }
        bool is_running() const override
        {
            return std::find(dispatcher.timers_.begin(), dispatcher.timers_.end(), this) != dispatcher.timers_.end();
        }

        manual_ui_dispatcher& dispatcher;
        std::chrono::milliseconds interval{0};
        std::function<void()> tick;
        std::chrono::steady_clock::time_point next_tick;
    };

    std::function<void()> take_next()
    {
        const std::lock_guard lock(mutex_);
        for (auto queue = queues_.rbegin(); queue != queues_.rend(); ++queue) {
            if (!queue->empty()) {
                auto work = std::move(queue->front());
                queue->pop_front();
                return work;
            }
        }
        return {};
    }

    manual_timer* earliest_timer_before(std::chrono::steady_clock::time_point end) const
    {
        manual_timer* earliest = nullptr;
        for (auto* timer : timers_) {
            if (timer->interval.count() > 0 && timer->next_tick <= end &&
                (earliest == nullptr || timer->next_tick < earliest->next_tick)) {
                earliest = timer;
            }
        }
        return earliest;
    }

    manual_wait_clock& clock_;
    mutable std::mutex mutex_;  // guards queues_; posts come from any thread
    std::array<std::deque<std::function<void()>>, 3> queues_;  // by priority, low to high
    std::vector<manual_timer*> timers_;  // running timers; touched only on the test's thread
};

}  // namespace Skorvan::testing
