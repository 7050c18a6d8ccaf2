/*
 * Creates fire clock pause points, orders them and writes them as text. The ordering rule lives in
 * compare_to; pause_point_sorts_before extends it to pointers that may be null, and
 * sort_pause_points applies that to a list. The display time is made once, in the constructors, so
 * it matches pause_time only as long as nobody changes that field.
 */
#include "model/fire_timer_pause_point.h"

#include "model/show_time_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

namespace Skorvan::DataModels {

namespace {

// Indexed by the reason's number, so the entries must stay in the order of the enum values.
constexpr std::array<const char*, 8> reason_names = {
    "fire_timer_pause_reason_none",
    "fire_timer_pause_reason_initial_date_time_start",
    "fire_timer_pause_reason_initial_manual_start",
    "fire_timer_pause_reason_initial_auto_start",
    "fire_timer_pause_reason_stopped_manual_resume",
    "fire_timer_pause_reason_script_manual_resume",
    "fire_timer_pause_reason_loss_manual_resume",
    "fire_timer_pause_reason_loss_auto_resume",
};

// Each comparison counts as 0 or 1, so 7 and 3 give 1 - 0 = 1, and equal values give 0.
template <typename T>
int three_way(T a, T b)
{
    return (a > b) - (a < b);
}

std::string local_hh_mm_ss(fire_timer_pause_point::date_time when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's own buffer, so concurrent calls do not overwrite each other's
    // result. A time it cannot convert shows as question marks.
    if (localtime_r(&seconds, &local) == nullptr) {
        return "??:??:??";
    }
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return buffer;
}

}  // namespace

std::string fire_timer_pause_reason_name(fire_timer_pause_reasons reason)
{
    const auto value = static_cast<std::int32_t>(reason);
    if (value >= 0 && static_cast<std::size_t>(value) < reason_names.size()) {
        return reason_names[static_cast<std::size_t>(value)];
    }
    return std::to_string(value);
}

fire_timer_pause_point::fire_timer_pause_point(std::string hint_text, double time, fire_timer_pause_reasons why)
    : hint(std::move(hint_text)), pause_time(time), pause_time_str(show_time_text(time)), reason(why)
{
}

// Sets the reason itself, so a start date given here always comes with the one reason that uses
// it.
fire_timer_pause_point::fire_timer_pause_point(std::string hint_text, double time, date_time start)
    : hint(std::move(hint_text)),
      pause_time(time),
      pause_time_str(show_time_text(time)),
      reason(fire_timer_pause_reason_initial_date_time_start),
      date_time_start(start)
{
}

std::int64_t fire_timer_pause_point::whole_milliseconds(double seconds)
{
    constexpr double limit = 9.2e18;  // just inside the 64-bit range, so the cast is defined
    const double ms = seconds * 1000.0;
    // Catching NaN here gives it a fixed place in the order, level with times too large to
    // represent. An ordinary value such as 1.2345 seconds becomes 1234.
    if (std::isnan(ms) || ms >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (ms <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(ms);
}

int fire_timer_pause_point::compare_to(const fire_timer_pause_point* other) const
{
    if (other == nullptr) {
        return 1;
    }
    // Compared, not subtracted: a difference of two far-apart times must not overflow.
    if (const int by_time = three_way(whole_milliseconds(pause_time), whole_milliseconds(other->pause_time)); by_time != 0) {
        return by_time;
    }
    // Reached when both times fall in the same millisecond: 2.0001 and 2.0009 both count as 2000,
    // so a point with reason 4 precedes one with reason 5.
    return three_way(static_cast<std::int32_t>(reason), static_cast<std::int32_t>(other->reason));
}

std::string fire_timer_pause_point::to_string() const
{
    std::string text = "hint: " + hint;
    if (reason == fire_timer_pause_reason_initial_date_time_start) {
        text += ", date/time: " + local_hh_mm_ss(date_time_start);
    }
    text += ", time: " + pause_time_str + ", reason: " + fire_timer_pause_reason_name(reason);
    return text;
}

bool pause_point_sorts_before(const fire_timer_pause_point_ptr& a, const fire_timer_pause_point_ptr& b)
{
    if (!a || !b) {
        // Two missing points count as equal, which the sort needs for a consistent order.
        return !a && b;  // a missing point sorts first
    }
    return a->compare_to(b.get()) < 0;
}

void sort_pause_points(fire_timer_pause_point_list& points)
{
    std::stable_sort(points.begin(), points.end(), pause_point_sorts_before);
}

}  // namespace Skorvan::DataModels
