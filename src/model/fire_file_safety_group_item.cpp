/*
 * Builds the fire file's form of a safety group from either a material or a position group,
 * handing just the group's name and number to the shared base.
 */
#include "model/fire_file_safety_group_item.h"

#include "model/material_safety_group_item.h"
#include "model/position_safety_group_item.h"

namespace Skorvan::DataModels {

fire_file_safety_group_item::fire_file_safety_group_item(const material_safety_group_item& group)
    : stored_safety_group_item(group.get_group_name(), group.group_number())
{
}

fire_file_safety_group_item::fire_file_safety_group_item(const position_safety_group_item& group)
    : stored_safety_group_item(group.get_group_name(), group.group_number())
{
}

}  // namespace Skorvan::DataModels
