/*
 * Turns a live canvas item into the label designer's record by way of the site-plan record,
 * copying first the values common to all kinds and then those of the item's own kind.
 */
#include "placement_surface/label_design_placement_item_from.h"

#include "placement_surface/site_plan_records.h"

namespace Skorvan::PlacementSurface {

DataModels::label_design_placement_item label_design_placement_item_from(const placement_item& item)
{
    // The saved record already knows each kind's fields and the box of a picture being read.
    const placement_item_state saved = placement_item_state_from(item);
    DataModels::label_design_placement_item design;
    design.type = saved.type;
    design.left = saved.left;
    design.top = saved.top;
    design.width = saved.width;
    design.length = saved.height;
    design.z_order = saved.z_order;
    design.interaction_allowed = saved.interaction_allowed;
    // Fields that belong to another kind keep the defaults of the new record. A line, for example,
    // falls to the default case and passes on its box, z order and interaction, but not its end
    // points or colour.
    switch (saved.type) {
    case placement_item_type_rectangle:
        design.border_thickness = saved.border_thickness;
        design.top_left_radius = saved.top_left_radius;
        design.bottom_left_radius = saved.bottom_left_radius;
        design.top_right_radius = saved.top_right_radius;
        design.bottom_right_radius = saved.bottom_right_radius;
        design.border_colour = saved.border_colour;
        design.background_colour = saved.background_colour;
        break;
    case placement_item_type_image:
        // The label record takes a plain string, so a picture without a file gives an empty one.
        design.image_file = saved.image_file.value_or(std::string());
        break;
    case placement_item_type_graticule:
        design.width_tick = saved.width_tick;
        design.length_tick = saved.height_tick;
        break;
    default:
        break;
    }
    return design;
}

}  // namespace Skorvan::PlacementSurface
