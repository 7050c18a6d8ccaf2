#pragma once

#include <cstdint>

namespace Skorvan::PlacementSurface {

// The interaction state of a placement item. Only an active item (normal, highlighted or
// selected) is drawn, hovered, selected, dragged, counted as an obstacle or restacked.
enum placement_item_states : std::int32_t {
    placement_item_state_inactive = 0,
    placement_item_state_normal = 1,
    placement_item_state_highlighted = 2,
    placement_item_state_selected = 3,
};

}  // namespace Skorvan::PlacementSurface
