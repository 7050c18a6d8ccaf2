/*
 * Runs a thread that sleeps until a deadline, calls the tick and moves the deadline on by whole
 * periods. The constructor starts it; stop(), which the destructor also calls, ends it through the
 * stop token given to the sleep.
 */
#include "platform/periodic_timer.h"

#include "model/debug_log.h"

#include <exception>
#include <string>

namespace Skorvan {

periodic_timer::periodic_timer(const debug_log& log, waitable_time_source& clock, std::chrono::nanoseconds period,
                               std::function<void()> tick)
    : log_(log), clock_(clock), period_(period), tick_(std::move(tick)),
      thread_([this](std::stop_token stop) { run(stop); })
{
}

periodic_timer::~periodic_timer() { stop(); }

void periodic_timer::stop()
{
    thread_.request_stop();
    // A tick may call stop() itself; a thread cannot join itself, so then only the request is
    // made.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void periodic_timer::run(std::stop_token stop)
{
    auto next = clock_.now() + period_;
    while (clock_.sleep_until(stop, next)) {
        try {
            tick_();
        } catch (const std::exception& e) {
            log_.log(std::string("periodic_timer: tick failed: ") + e.what());
        }
        next += period_;
        const auto now = clock_.now();
        if (next <= now) {
            // With a 100 ms period and a deadline 250 ms past, 250 / 100 + 1 = 3 ticks are skipped
            // and the next is due in 50 ms.
            const auto missed = (now - next) / period_ + 1;
            late_ticks_ += static_cast<std::uint64_t>(missed);
            log_.log("periodic_timer: running late, skipped " + std::to_string(missed) + " ticks");
            next += missed * period_;
        }
    }
}

}  // namespace Skorvan
