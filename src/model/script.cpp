#include "model/script.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void script::write_json(json_writer& out) const
{
    out.field("title", title)
        .field("location", location)
        .field("client", client)
        .field("show_date_time", show_date_time)
        .field("audio_file", audio_file)
        .field("audio_cue_in", audio_cue_in)
        .field("audio_cue_top", audio_cue_top)
        .field("timeline_marker_position", timeline_marker_position)
        .field("using_descriptive_angles", using_descriptive_angles)
        .field("firing_pulse", firing_pulse)
        .field("adaptive_firing", adaptive_firing)
        .field("site_plan_width", site_plan_width)
        .field("site_plan_length", site_plan_length)
        .field("ff_id", ff_id)
        .field("position_safety_groups", position_safety_groups)
        .field("positions", positions)
        .field("sequences", sequences)
        .field("wiring_connections", wiring_connections)
        .field("site_plan_items", site_plan_items);
}

void script::read_json(json_reader& in)
{
    in.field("title", title)
        .field("location", location)
        .field("client", client)
        .field("show_date_time", show_date_time)
        .field("audio_file", audio_file)
        .field("audio_cue_in", audio_cue_in)
        .field("audio_cue_top", audio_cue_top)
        .field("timeline_marker_position", timeline_marker_position)
        .field("using_descriptive_angles", using_descriptive_angles)
        .field("firing_pulse", firing_pulse)
        .field("adaptive_firing", adaptive_firing)
        .field("site_plan_width", site_plan_width)
        .field("site_plan_length", site_plan_length)
        .field("ff_id", ff_id)
        .field("position_safety_groups", position_safety_groups)
        .field("positions", positions)
        .field("sequences", sequences)
        .field("wiring_connections", wiring_connections)
        .field("site_plan_items", site_plan_items);
}

}  // namespace Skorvan::DataModels
