#pragma once

// The label page designer keeps its items in the stored form of canvas items; this makes that
// form from a live item of the site-plan canvas.

#include "model/label_design_placement_item.h"
#include "placement_surface/placement_item.h"

namespace Skorvan::PlacementSurface {

// The item's kind, box (its height as the length), z order and interaction, and the fields of its
// own kind for a rectangle (border and corners), a picture (its file) and a grid (its ticks). The
// tooltip is left out, and any other kind takes nothing more. A picture still being read, or one
// that could not be read, gives the box it was given.
DataModels::label_design_placement_item label_design_placement_item_from(const placement_item& item);

}  // namespace Skorvan::PlacementSurface
