#pragma once

// The 14 lists a script page's grids and tile views show, handed to the view once when the page
// has been built. The grids follow the lists and the rows' announcements from then on; the
// references stay valid as long as the page.

#include "design/collection_view.h"
#include "model/classification_weight.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/material_safety_group_item.h"
#include "model/mortar_pick_list_item.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"
#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"

namespace Skorvan {

struct script_page_item_sources {
    const collection_view<DataModels::wiring_firing_unit>& firing_units_list_view;
    const collection_view<DataModels::position>& positions_list_view;
    const collection_view<DataModels::cue>& material_position_list_view;
    const collection_view<DataModels::mortar_pick_list_item>& mortar_pick_list_view;
    const collection_view<DataModels::classification_weight>& classification_weights_view;
    const collection_view<DataModels::pick_list_item>& pick_list_view;
    const collection_view<DataModels::wiring_connection>& obsolete_wiring_connections_list_view;
    const collection_view<DataModels::wiring_connection>& wiring_connections_list_view;
    const observable_collection<DataModels::position>& sequence_positions_list;
    const observable_collection<DataModels::material_item>& sequence_materials_list;
    const collection_view<DataModels::material_item>& material_items_view;
    const observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults;
    const collection_view<DataModels::cue>& script_cue_list_view;
    const observable_collection<DataModels::position_safety_group_item>& position_script_safety_groups;
};

}  // namespace Skorvan
