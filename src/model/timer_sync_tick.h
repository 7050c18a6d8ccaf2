#pragma once

#include "model/bindable.h"

#include <atomic>
#include <cstdint>

namespace Skorvan::DataModels {

// A tick counter the firing page's pin board advances so its views refresh. The firing page's
// tick counts on its own thread (`count_tick`) and announces on the UI thread (`announce_ticks`),
// so the views that bind to it only ever hear of it there.
class timer_sync_tick : public bindable {
public:
    timer_sync_tick() = default;

    std::int32_t timer_sync_ticks() const { return timer_sync_ticks_.load(); }
    void set_timer_sync_ticks(std::int32_t value)
    {
        if (timer_sync_ticks_.exchange(value) != value) {
            OnPropertyChanged("timer_sync_ticks");
        }
    }

    // One more tick, announced as "timer_sync_ticks"; wraps after the largest 32-bit count.
    void timer_tick()
    {
        count_tick();
        announce_ticks();
    }

    // One more tick without a word; any thread.
    void count_tick() { timer_sync_ticks_.fetch_add(1); }
    void announce_ticks() const { OnPropertyChanged("timer_sync_ticks"); }

private:
    // fetch_add on an atomic signed integer wraps, as the count always has.
    std::atomic<std::int32_t> timer_sync_ticks_{0};
};

}  // namespace Skorvan::DataModels
