#pragma once

// The merge tags a site-plan text may hold, for the text dialog's list: the show's own six, three
// for each position, and one firing-address list for each wiring group. The printed plan supplies
// a value for exactly these.

#include "model/observable_collection.h"
#include "model/position.h"
#include "placement_surface/tag_list_item.h"

#include <vector>

namespace Skorvan {

std::vector<DataModels::tag_list_item> site_plan_text_tags_get(
    const observable_collection<DataModels::position>& positions);

}  // namespace Skorvan
