/*
 * Stores and loads a cue's content through one member list, which the writer and the reader visit
 * in the same order.
 */
#include "model/fire_file_cue_content.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Deducing Self lets the list take a const record for writing and a changeable one for reading.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    using record = fire_file_cue_content;
    // These strings are the names in the stored record, so changing one changes the file format.
    // The last two members are private and out of reach of this free function, so they go through
    // their getters and setters, and the setters use set_property.
    v.field("cue_time", self.cue_time)
        .field("material_guid", self.material_guid)
        .field("material_part_number", self.material_part_number)
        .field("material_is_switch", self.material_is_switch)
        .field("material_label_description", self.material_label_description)
        .field("material_description", self.material_description)
        .field("material_type", self.material_type)
        .field("material_calibre", self.material_calibre)
        .field("material_shots", self.material_shots)
        .field("material_duration", self.material_duration)
        .field("material_lift_time", self.material_lift_time)
        .field("material_safety_group_assignments", self.material_safety_group_assignments)
        .field("position_safety_group_assignments", self.position_safety_group_assignments)
        .field("angle", self.angle)
        .field("position_name", self.position_name)
        .field("wiring_group", self.wiring_group)
        .field("hint", self.hint)
        .property("firing_address", self, &record::firing_address, &record::set_firing_address)
        .property("cue", self, &record::cue, &record::set_cue);
}

}  // namespace

void fire_file_cue_content::write_json(json_writer& out) const
{
    members(*this, out);
}

void fire_file_cue_content::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
