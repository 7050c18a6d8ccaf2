/*
 * Copies a live wiring connection into the plain record a script stores, and maps that record to
 * and from JSON. The material's descriptive values are stored beside its guid.
 */
#include "model/script_wiring_connection.h"

#include "model/json_record.h"
#include "model/wiring_connection.h"

namespace Skorvan::DataModels {

namespace {

// A member has to be listed here to be stored; one added only to the struct and the constructor
// would be lost on saving and keep its default after loading.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("wiring_group", self.wiring_group)
        .field("position_name", self.position_name)
        .field("angle", self.angle)
        .field("material_guid", self.material_guid)
        .field("material_part_number", self.material_part_number)
        .field("material_calibre", self.material_calibre)
        .field("material_shots", self.material_shots)
        .field("material_type", self.material_type)
        .field("material_description", self.material_description)
        .field("material_label_description", self.material_label_description)
        .field("firing_address", self.firing_address)
        .field("cue_terminal", self.cue_terminal)
        .field("printed", self.printed);
}

}  // namespace

// Initialisers run in the struct's declaration order, whatever the order here. The address widens
// from unsigned 16-bit to signed 32-bit, so 65535 stays 65535 and does not turn negative.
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
    members(*this, out);
}

void script_wiring_connection::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
