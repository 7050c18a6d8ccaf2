#pragma once

#include <cstdint>

namespace Skorvan::PlacementSurface {

// The kind of a trajectory zone drawn around a firing position; stored as its number.
enum trajectory_zone_types : std::int32_t {
    trajectory_zone_type_muzzle_break = 0,
    trajectory_zone_type_blind = 1,
    trajectory_zone_type_near_blind = 2,
};

}  // namespace Skorvan::PlacementSurface
