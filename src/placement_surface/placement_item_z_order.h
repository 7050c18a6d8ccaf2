#pragma once

#include <limits>

namespace Skorvan::PlacementSurface {

// The z layers of a placement surface: a larger value is drawn above a smaller one. Ordinary items
// are numbered inside the movable range dynamic_bottom..dynamic_top; the fixed kinds keep their
// own layers above or below it, and the rubber band lies above everything.
struct placement_item_z_order {
    static constexpr double selection = 1000000.0;
    static constexpr double marker = 999999.0;
    static constexpr double position_marker = 999998.0;
    static constexpr double trajectory_zone_blind_smaller = 999997.0;
    static constexpr double trajectory_zone_muzzle_break = 999996.0;
    static constexpr double trajectory_zone_blind_larger = 999995.0;
    static constexpr double trajectory_zone_near_blind = 999994.0;
    static constexpr double pause_point = 999993.0;
    static constexpr double dynamic_top = 999000.0;
    static constexpr double dynamic_mid = 500000.0;
    static constexpr double dynamic_bottom = 1000.0;
    // No z value yet: activation gives the item the next dynamic value, on top of the others.
    static constexpr double dynamic = std::numeric_limits<double>::quiet_NaN();
    static constexpr double audio_waveform = 100.0;
    static constexpr double graticule = 50.0;
    static constexpr double background = 20.0;
};

}  // namespace Skorvan::PlacementSurface
