#include "model/fire_file_cue_content.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void fire_file_cue_content::write_json(json_writer& out) const
{
    out.field("cue_time", cue_time)
        .field("material_guid", material_guid)
        .field("material_part_number", material_part_number)
        .field("material_is_switch", material_is_switch)
        .field("material_label_description", material_label_description)
        .field("material_description", material_description)
        .field("material_type", material_type)
        .field("material_calibre", material_calibre)
        .field("material_shots", material_shots)
        .field("material_duration", material_duration)
        .field("material_lift_time", material_lift_time)
        .field("material_safety_group_assignments", material_safety_group_assignments)
        .field("position_safety_group_assignments", position_safety_group_assignments)
        .field("angle", angle)
        .field("position_name", position_name)
        .field("wiring_group", wiring_group)
        .field("hint", hint);
    out.field("firing_address", firing_address_).field("cue", cue_);
}

void fire_file_cue_content::read_json(json_reader& in)
{
    in.field("cue_time", cue_time)
        .field("material_guid", material_guid)
        .field("material_part_number", material_part_number)
        .field("material_is_switch", material_is_switch)
        .field("material_label_description", material_label_description)
        .field("material_description", material_description)
        .field("material_type", material_type)
        .field("material_calibre", material_calibre)
        .field("material_shots", material_shots)
        .field("material_duration", material_duration)
        .field("material_lift_time", material_lift_time)
        .field("material_safety_group_assignments", material_safety_group_assignments)
        .field("position_safety_group_assignments", position_safety_group_assignments)
        .field("angle", angle)
        .field("position_name", position_name)
        .field("wiring_group", wiring_group)
        .field("hint", hint);
    in.property<std::uint16_t>("firing_address", [this](std::uint16_t value) { set_firing_address(value); })
        .property<std::int32_t>("cue", [this](std::int32_t value) { set_cue(value); });
}

}  // namespace Skorvan::DataModels
