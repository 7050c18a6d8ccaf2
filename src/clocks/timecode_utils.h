#pragma once

#include "model/time_source.h"

#include <cstdint>
#include <string>

namespace Skorvan {

class timecode_snapshot;

// Stateless helpers over timecode snapshots. Local time is the monotonic source in 100 ns ticks,
// so a wall-clock step never moves carried-forward timecode.
class timecode_utils {
public:
    // The monotonic source's present in 100 ns ticks.
    static std::int64_t local_ticks(const monotonic_time_source& source = monotonic_time_source::system());

    // Carries the reported time forward to now at the reported rate: sets and returns
    // time_interpolated = time + elapsed ms since local_timebase_ticks x rate / 1000.
    static double update_time(timecode_snapshot& s, const monotonic_time_source& source = monotonic_time_source::system());

    // The timecode time at the unit's last carrier change: time + (last_carrier_change_ms -
    // time_update_ms) x rate / 1000, the counter difference taken as signed 32-bit so it stays
    // right across a wrap and a change just before the update gives an earlier time. The result
    // never lies beyond the snapshot's present reading (time_interpolated, carried forward
    // first): a carrier change cannot lie in the future. Sets and returns time_interpolated.
    static double get_time_lost(timecode_snapshot& s);

    // "hh:mm:ss:nnn" (";" before nnn for drop-frame timecode), each group truncated from the
    // time rounded to the microsecond; nnn are milliseconds. 3725.5 -> "01:02:05:500", 12.1 ->
    // "00:00:12:100". Meant for non-negative times; a negative time
    // gives negative groups, a non-finite one counts as 0.
    static std::string seconds_to_hhmmssnnn(double seconds, bool drop_frame);
};

}  // namespace Skorvan
