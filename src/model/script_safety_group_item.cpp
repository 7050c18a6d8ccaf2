/*
 * Fills a stored group from the name and number of a live one.
 */
#include "model/script_safety_group_item.h"

#include "model/position_safety_group_item.h"

namespace Skorvan::DataModels {

script_safety_group_item::script_safety_group_item(const position_safety_group_item& group)
    : stored_safety_group_item(group.get_group_name(), group.group_number())
{
}

}  // namespace Skorvan::DataModels
