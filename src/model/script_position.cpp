/*
 * Copies a live position into the plain record a script stores, and maps that record to and from
 * JSON through one shared member list.
 */
#include "model/script_position.h"

#include "model/json_record.h"
#include "model/position.h"

namespace Skorvan::DataModels {

namespace {

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("position_name", self.position_name)
        .field("wiring_group_custom", self.wiring_group_custom)
        .field("safety_group_assignments", self.safety_group_assignments)
        .field("height", self.height);
}

}  // namespace

// Takes the values as they are now; later changes to p do not reach the record.
script_position::script_position(const position& p)
    : position_name(p.position_name()),
      wiring_group_custom(p.wiring_group_custom()),
      safety_group_assignments(p.safety_group_assignments()),
      height(p.height())
{
}

void script_position::write_json(json_writer& out) const
{
    members(*this, out);
}

void script_position::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
