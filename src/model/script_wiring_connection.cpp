#include "model/script_wiring_connection.h"

#include "model/json_record.h"
#include "model/wiring_connection.h"

namespace Skorvan::DataModels {

script_wiring_connection::script_wiring_connection(const wiring_connection& w)
    : wiring_group(w.wiring_group()),
      position_name(w.position_name()),
      angle(w.angle()),
      material_guid(w.material_guid()),
      material_part_number(w.material_part_number()),
      material_calibre(w.material_calibre()),
      material_shots(w.material_shots()),
      material_type(w.material_type()),
      material_description(w.material_description()),
      material_label_description(w.material_label_description()),
      firing_address(w.firing_address()),
      cue_terminal(w.cue_terminal()),
      printed(w.printed())
{
}

void script_wiring_connection::write_json(json_writer& out) const
{
    out.field("wiring_group", wiring_group)
        .field("position_name", position_name)
        .field("angle", angle)
        .field("material_guid", material_guid)
        .field("material_part_number", material_part_number)
        .field("material_calibre", material_calibre)
        .field("material_shots", material_shots)
        .field("material_type", material_type)
        .field("material_description", material_description)
        .field("material_label_description", material_label_description)
        .field("firing_address", firing_address)
        .field("cue_terminal", cue_terminal)
        .field("printed", printed);
}

void script_wiring_connection::read_json(json_reader& in)
{
    in.field("wiring_group", wiring_group)
        .field("position_name", position_name)
        .field("angle", angle)
        .field("material_guid", material_guid)
        .field("material_part_number", material_part_number)
        .field("material_calibre", material_calibre)
        .field("material_shots", material_shots)
        .field("material_type", material_type)
        .field("material_description", material_description)
        .field("material_label_description", material_label_description)
        .field("firing_address", firing_address)
        .field("cue_terminal", cue_terminal)
        .field("printed", printed);
}

}  // namespace Skorvan::DataModels
