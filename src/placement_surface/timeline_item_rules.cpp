/*
 * Decides whether a cue can launch in time and builds the tooltip texts, reading the model and
 * keeping no state. The error check takes its launch from launch_time, and the tooltips take their
 * opening from sequence_label.
 */
#include "placement_surface/timeline_item_rules.h"

#include "model/number_formatter.h"
#include "model/show_time_text.h"

namespace Skorvan::PlacementSurface {

double launch_time(const DataModels::cue& cue) { return cue.fire_time(); }

bool cue_in_error(const DataModels::cue& cue, const pause_point_sequences* pause_points)
{
    const double launch = launch_time(cue);
    // Comes before the null test, so a negative launch is an error even without pause points; a
    // launch at exactly 0 passes.
    if (launch < 0.0) {
        return true;
    }
    if (pause_points == nullptr) {
        return false;
    }
    const double cue_time = cue.cue_time();
    for (const auto& pause_point : *pause_points) {
        if (!pause_point) {
            continue;
        }
        const double at = pause_point->positions_initial_time();
        // With launch 8 and cue time 10, a pause point at 8 passes, while one at 9 or at 10 is an
        // error.
        if (launch < at && at <= cue_time) {
            return true;
        }
    }
    return false;
}

std::string sequence_label(const DataModels::sequence& sequence)
{
    std::string text = "SEQ: " + std::to_string(sequence.sequence_number());
    if (!sequence.sequence_hint().empty()) {
        text += " (" + sequence.sequence_hint() + ")";
    }
    return text;
}

std::string cue_tooltip_text(const DataModels::cue& cue)
{
    // A cue without a sequence still shows its own sequence number, but no hint.
    const auto owner = cue.sequence();
    std::string text = owner ? sequence_label(*owner) : "SEQ: " + std::to_string(cue.sequence_number());
    text += ", POS: " + cue.position_name();
    text += " @ " + DataModels::show_time_text(cue.cue_time());
    text += ", SET: " + DataModels::general_number_text(cue.angle());
    const auto& description = cue.material_description();
    text += ": " + (description ? *description : std::string());
    return text;
}

std::string sequence_tooltip_text(const DataModels::sequence& sequence)
{
    return sequence_label(sequence) + " @ " + DataModels::show_time_text(sequence.positions_initial_time());
}

}  // namespace Skorvan::PlacementSurface
