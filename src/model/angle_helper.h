#pragma once

#include <string>

namespace Skorvan::DataModels {

// Angles as the crew reads them when a script uses descriptive angles: the side and the
// elevation above (or depression below) the horizontal on that side. 0 is horizontal left,
// 90 straight up, 180 horizontal right, 270 straight down.
class angle_helper {
public:
    // 30 -> "LEFT 30", 120 -> "RIGHT 60", 200 -> "DOWN/RIGHT 20", 300 -> "DOWN/LEFT 60".
    static std::string descriptive_angle(double angle);
};

}  // namespace Skorvan::DataModels
