/*
 * Maps a script to and from its stored form. Writing and reading run through one member list, so
 * names and order cannot drift apart; the visitor passed in, a writer or a reader, sets the
 * direction.
 */
#include "model/script.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Self is deduced as const script for writing and as plain script for reading. The strings are the
// stored names: after renaming one, existing files still hold that value under the old name.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("title", self.title)
        .field("location", self.location)
        .field("client", self.client)
        .field("show_date_time", self.show_date_time)
        .field("audio_file", self.audio_file)
        .field("audio_cue_in", self.audio_cue_in)
        .field("audio_cue_top", self.audio_cue_top)
        .field("timeline_marker_position", self.timeline_marker_position)
        .field("using_descriptive_angles", self.using_descriptive_angles)
        .field("firing_pulse", self.firing_pulse)
        .field("adaptive_firing", self.adaptive_firing)
        .field("site_plan_width", self.site_plan_width)
        .field("site_plan_length", self.site_plan_length)
        .field("ff_id", self.ff_id)
        .field("position_safety_groups", self.position_safety_groups)
        .field("positions", self.positions)
        .field("sequences", self.sequences)
        .field("wiring_connections", self.wiring_connections)
        .field("site_plan_items", self.site_plan_items);
}

}  // namespace

void script::write_json(json_writer& out) const
{
    members(*this, out);
}

void script::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
