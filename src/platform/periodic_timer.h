#pragma once

// Background periodic work on absolute deadlines (the firing page's 100 ms tick): the tick after
// `next` is due at `next + period`, so a slow tick delays the next one but the schedule does not
// drift. Deadlines that have already passed when a tick ends are skipped and counted as late
// rather than run back to back.
//
//     periodic_timer tick(log, waitable_time_source::system(), 100ms, [this] { on_tick(); });
//
// The work runs on the timer's own thread; destroying the timer stops it and waits for a tick in
// progress to end.

#include "platform/waitable_time_source.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace Skorvan {

class debug_log;

class periodic_timer {
public:
    periodic_timer(const debug_log& log, waitable_time_source& clock, std::chrono::nanoseconds period,
                   std::function<void()> tick);
    ~periodic_timer();

    periodic_timer(const periodic_timer&) = delete;
    periodic_timer& operator=(const periodic_timer&) = delete;

    void stop();
    std::uint64_t late_ticks() const { return late_ticks_.load(); }

private:
    void run(std::stop_token stop);

    const debug_log& log_;
    waitable_time_source& clock_;
    const std::chrono::nanoseconds period_;
    const std::function<void()> tick_;
    std::atomic<std::uint64_t> late_ticks_{0};
    std::jthread thread_;  // last: started once everything above is set
};

}  // namespace Skorvan
