#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

// Why a fire clock stands at a pause point. The values are part of the ordering of pause points
// and are sent to units, so they never change.
enum fire_timer_pause_reasons : std::int32_t {
    fire_timer_pause_reason_none = 0,
    // Waits for the wall clock to reach the point's date_time_start, then starts by itself.
    fire_timer_pause_reason_initial_date_time_start = 1,
    fire_timer_pause_reason_initial_manual_start = 2,
    // Waits for the clock's own time source (valid running timecode) to start it.
    fire_timer_pause_reason_initial_auto_start = 3,
    fire_timer_pause_reason_stopped_manual_resume = 4,
    fire_timer_pause_reason_script_manual_resume = 5,
    fire_timer_pause_reason_loss_manual_resume = 6,
    // Waits after a loss of the time source until the source returns.
    fire_timer_pause_reason_loss_auto_resume = 7,
};

// The member name of a reason ("fire_timer_pause_reason_script_manual_resume"); the number for a
// value outside the list.
std::string fire_timer_pause_reason_name(fire_timer_pause_reasons reason);

// A time at which a fire clock stops and waits. Nobody changes a pause point after creating it:
// clocks and their readings share the same objects through fire_timer_pause_point_ptr.
struct fire_timer_pause_point {
    using date_time = std::chrono::system_clock::time_point;

    fire_timer_pause_point(std::string hint, double pause_time, fire_timer_pause_reasons reason);
    // A show that starts by itself at a set date and time (reason 1).
    fire_timer_pause_point(std::string hint, double pause_time, date_time date_time_start);

    std::string hint;             // for display and logs
    double pause_time = 0.0;      // seconds of show time
    std::string pause_time_str;   // pause_time as show_time_text
    fire_timer_pause_reasons reason = fire_timer_pause_reason_none;
    date_time date_time_start{};  // used with reason 1 only

    // The order of pending pause points: negative when this one comes first, 0 when equal, positive
    // when it comes after; no other point (nullptr) sorts first, so the result is then positive.
    // Times compare in whole milliseconds (truncated), then the lower reason comes first.
    int compare_to(const fire_timer_pause_point* other) const;

    // "hint: <hint>[, date/time: HH:mm:ss], time: <pause_time_str>, reason: <member name>".
    std::string to_string() const;

    // Seconds times 1000, truncated toward zero; saturates at the 64-bit limits, and
    // not-a-number counts as the latest possible time.
    static std::int64_t whole_milliseconds(double seconds);
};

using fire_timer_pause_point_ptr = std::shared_ptr<const fire_timer_pause_point>;
using fire_timer_pause_point_list = std::vector<fire_timer_pause_point_ptr>;

// Strict weak order for sorting lists by compare_to.
bool pause_point_sorts_before(const fire_timer_pause_point_ptr& a, const fire_timer_pause_point_ptr& b);

// Sorts pending pause points into clock order; points that compare equal keep their order.
void sort_pause_points(fire_timer_pause_point_list& points);

}  // namespace Skorvan::DataModels
