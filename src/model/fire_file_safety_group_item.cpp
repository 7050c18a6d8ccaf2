#include "model/fire_file_safety_group_item.h"

#include "model/json_record.h"
#include "model/material_safety_group_item.h"
#include "model/position_safety_group_item.h"

namespace Skorvan::DataModels {

fire_file_safety_group_item::fire_file_safety_group_item(const material_safety_group_item& group)
    : group_name(group.get_group_name()), group_number(group.group_number())
{
}

fire_file_safety_group_item::fire_file_safety_group_item(const position_safety_group_item& group)
    : group_name(group.get_group_name()), group_number(group.group_number())
{
}

void fire_file_safety_group_item::write_json(json_writer& out) const
{
    out.field("group_name", group_name).field("group_number", group_number);
}

void fire_file_safety_group_item::read_json(json_reader& in)
{
    in.field("group_name", group_name).field("group_number", group_number);
}

}  // namespace Skorvan::DataModels
