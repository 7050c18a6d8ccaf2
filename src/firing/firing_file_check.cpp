/*
 * Looks for the first value in a fire file that the wire fields cannot carry.
 * firing_file_send_problem goes through the cues in list order and then the pause points, and the
 * first text returned by cue_problem or time_problem ends the search.
 */
#include "firing/firing_file_check.h"

#include "firing/firing_unit_schedule.h"
#include "devices/wire_milliseconds.h"
#include "model/number_formatter.h"

#include <cmath>
#include <cstdint>

namespace Skorvan {
namespace {

constexpr std::uint16_t highest_firing_address = 255;
constexpr std::int32_t highest_cue = 15;

std::string seconds_text(double seconds)
{
    return DataModels::general_number_text(seconds) + " s";
}

std::string cue_text(const DataModels::fire_file_cue_content& cue)
{
    // Shown one-based: address 4, cue 2 reads "firing address 5 cue 3". The cue is widened before
    // the addition so that a huge value cannot overflow.
    return "firing address " + std::to_string(cue.firing_address() + 1U) + " cue " +
           std::to_string(static_cast<std::int64_t>(cue.cue()) + 1);
}

std::optional<std::string> time_problem(double seconds, const std::string& what)
{
    if (is_wire_time(seconds)) {
        return std::nullopt;
    }
    return "the time of " + what + " (" + seconds_text(seconds) + ") is out of range.";
}

std::optional<std::string> cue_problem(const DataModels::fire_file_cue_content& cue, double firing_pulse)
{
    if (cue.firing_address() > highest_firing_address || cue.cue() < 0 || cue.cue() > highest_cue) {
        return cue_text(cue) + " is not on any firing unit.";
    }
    const auto what = cue_text(cue);
    // Both ends of a switch cue must fit, and the firing pulse is not looked at: 10 s with a
    // duration of 5 s checks 10 and 15.
    if (cue.material_is_switch) {
        if (auto problem = time_problem(cue.cue_time, what)) {
            return problem;
        }
        return time_problem(cue.cue_time + cue.material_duration, what);
    }
    if (!is_wire_firing_pulse(firing_pulse)) {
        return "the firing pulse (" + seconds_text(firing_pulse) + ") must be 1 to 65535 whole milliseconds.";
    }
    if (auto problem = time_problem(cue.cue_time, what)) {
        return problem;
    }
    // The time derived from the pulse must fit as well as the cue's own.
    return time_problem(cue_fire_time(cue, firing_pulse), what);
}

}  // namespace

std::optional<std::string> firing_file_send_problem(const DataModels::fire_file& ff)
{
    if (ff.cues()) {
        for (const auto& cue : *ff.cues()) {
            // Null cues and cues without content are skipped.
            if (const auto* content = cue ? cue->changes().get() : nullptr) {
                if (auto problem = cue_problem(*content, ff.firing_pulse)) {
                    return problem;
                }
            }
        }
    }
    if (ff.pause_points) {
        for (const auto& point : *ff.pause_points) {
            if (auto problem = time_problem(point.pause_point, "a pause point")) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace Skorvan
