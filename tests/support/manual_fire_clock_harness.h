#pragma once

#include "clocks/timecode_fire_clock.h"
#include "model/debug_log.h"
#include "model/fire_timer.h"
#include "support/manual_time_source.h"

#include <chrono>

namespace Skorvan::testing {

// What every fire clock's harness for the contract suite (support/fire_timer_contract_test.h)
// shares: a log and manual clocks that advance together. A harness derives from it and adds its
// clock and `clock()`.
struct manual_fire_clock_harness {
    debug_log log;
    manual_monotonic_time_source monotonic;
    manual_wall_time_source wall;

    void advance(std::chrono::milliseconds by)
    {
        monotonic.advance(by);
        wall.advance(by);
    }
    std::chrono::system_clock::time_point wall_now() const { return wall.now(); }

    // A timecode clock over the manual clocks without a poller thread: the test drives it.
    timecode_clock_options timecode_options_without_poller() const
    {
        timecode_clock_options options;
        options.monotonic = &monotonic;
        options.wall = &wall;
        options.start_poller = false;
        return options;
    }
};

// The harness of either timecode clock, with no poller: its own tests drive it through `mux`.
template <typename TimecodeClock>
struct manual_timecode_clock_harness : manual_fire_clock_harness {
    TimecodeClock mux{log, timecode_options_without_poller()};

    DataModels::fire_timer& clock() { return mux; }
};

}  // namespace Skorvan::testing
