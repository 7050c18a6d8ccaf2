/*
 * Does the time arithmetic for snapshots: it carries a reported time forward on the monotonic
 * clock, finds the time of a loss and formats seconds as text. update_time has to run before
 * get_time_lost, which uses its result as a limit.
 */
#include "clocks/timecode_utils.h"

#include "clocks/timecode_snapshot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Skorvan {

namespace {

using ticks_100ns = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

std::string group(long long value, int digits)
{
    char buffer[32];
    // Negated as unsigned, so even the lowest long long has a valid magnitude. The sign comes
    // before the padding: -5 with two digits gives "-05".
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::snprintf(buffer, sizeof buffer, "%s%0*llu", value < 0 ? "-" : "", digits, magnitude);
    return buffer;
}

}  // namespace

std::int64_t timecode_utils::local_ticks(const monotonic_time_source& source)
{
    return std::chrono::duration_cast<ticks_100ns>(source.now().time_since_epoch()).count();
}

double timecode_utils::update_time(timecode_snapshot& s, const monotonic_time_source& source)
{
    // 10,000 ticks make one millisecond: 5,000,000 ticks are 500 ms, which at rate 1 carries 12.0
    // to 12.5.
    const double elapsed_ms = static_cast<double>(local_ticks(source) - s.local_timebase_ticks) / 10'000.0;
    s.time_interpolated = s.time + elapsed_ms * s.rate / 1000.0;
    return s.time_interpolated;
}

double timecode_utils::get_time_lost(timecode_snapshot& s)
{
    // Modular difference read as signed: 0x00000010 - 0xFFFFFFF0 is +32 ms, 4000 - 5000 is -1000.
    const auto difference = static_cast<std::int32_t>(s.last_carrier_change_ms - s.time_update_ms);
    const double lost = static_cast<double>(difference) * s.rate / 1000.0 + s.time;
    // Without update_time first, the limit would be an old reading or the initial 0.
    s.time_interpolated = std::min(lost, s.time_interpolated);
    return s.time_interpolated;
}

std::string timecode_utils::seconds_to_hhmmssnnn(double seconds, bool drop_frame)
{
    // To the microsecond first, so 3723.04 s (3723.0399999... as a double) keeps its 40 ms; the
    // groups are then cut from whole milliseconds, truncated.
    constexpr long long ms_per_hour = 3'600'000;
    constexpr long long ms_per_minute = 60'000;
    constexpr long long ms_per_second = 1'000;
    // The clamp keeps llround within the range of long long. 3723.04 becomes 3,723,040 ms, which
    // is cut into 01, 02, 03 and 040.
    const long long ms = std::llround(std::clamp(std::isfinite(seconds) ? seconds * 1e6 : 0.0, -9.2e18, 9.2e18)) / 1000;
    const long long hh = ms / ms_per_hour;
    const long long mm = ms % ms_per_hour / ms_per_minute;
    const long long ss = ms % ms_per_minute / ms_per_second;
    const long long nnn = ms % ms_per_second;
    return group(hh, 2) + ":" + group(mm, 2) + ":" + group(ss, 2) + (drop_frame ? ";" : ":") + group(nnn, 3);
}

}  // namespace Skorvan
