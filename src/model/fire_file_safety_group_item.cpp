#include "model/fire_file_safety_group_item.h"

#include "model/json_record.h"
#include "model/material_safety_group_item.h"
#include "model/position_safety_group_item.h"

namespace Skorvan::DataModels {

namespace {

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("group_name", self.group_name)
        .field("group_number", self.group_number);
}

}  // namespace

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
    members(*this, out);
}

void fire_file_safety_group_item::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
