#pragma once

#include "model/bindable.h"

#include <cstdint>

namespace Skorvan::DataModels {

// A tick counter the firing page's pin board advances so its views refresh.
class timer_sync_tick : public bindable {
public:
    timer_sync_tick() = default;

    std::int32_t timer_sync_ticks() const { return timer_sync_ticks_; }
    void set_timer_sync_ticks(std::int32_t value) { set_property(timer_sync_ticks_, value, "timer_sync_ticks"); }

    // One more tick, announced as "timer_sync_ticks"; wraps after the largest 32-bit count.
    void timer_tick()
    {
        timer_sync_ticks_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(timer_sync_ticks_) + 1U);
        OnPropertyChanged("timer_sync_ticks");
    }

private:
    std::int32_t timer_sync_ticks_ = 0;
};

}  // namespace Skorvan::DataModels
