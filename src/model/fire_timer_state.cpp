/*
 * Writes a clock reading as one line of text: the pause points appear as a count, and the first is
 * spelled out unless the list is empty or that entry is null.
 */
#include "model/fire_timer_state.h"

#include "model/number_formatter.h"
#include "model/show_time_text.h"

namespace Skorvan::DataModels {

std::string fire_timer_state::to_string() const
{
    std::string text = "fire_timer_state clock_changes: " + std::to_string(clock_changes) +
                       ", rate: " + general_number_text(rate) + ", time: " + show_time_text(time) +
                       ", pauses: " + std::to_string(pause_points.size());
    if (!pause_points.empty() && pause_points.front()) {
        text += ", first_pause: " + pause_points.front()->to_string();
    }
    return text;
}

}  // namespace Skorvan::DataModels
