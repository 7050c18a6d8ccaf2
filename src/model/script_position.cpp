#include "model/script_position.h"

#include "model/json_record.h"
#include "model/position.h"

namespace Skorvan::DataModels {

script_position::script_position(const position& p)
    : position_name(p.position_name()),
      wiring_group_custom(p.wiring_group_custom()),
      safety_group_assignments(p.safety_group_assignments()),
      height(p.height())
{
}

void script_position::write_json(json_writer& out) const
{
    out.field("position_name", position_name)
        .field("wiring_group_custom", wiring_group_custom)
        .field("safety_group_assignments", safety_group_assignments)
        .field("height", height);
}

void script_position::read_json(json_reader& in)
{
    in.field("position_name", position_name)
        .field("wiring_group_custom", wiring_group_custom)
        .field("safety_group_assignments", safety_group_assignments)
        .field("height", height);
}

}  // namespace Skorvan::DataModels
