#include "model/fire_file_pause_point.h"

#include <cmath>
#include <cstdio>

namespace Skorvan::DataModels {

std::string fire_file_pause_point::pause_point_str() const
{
    if (!std::isfinite(pause_point)) {
        return std::isnan(pause_point) ? "NaN" : (pause_point > 0 ? "Infinity" : "-Infinity");
    }
    // The sign goes in front of the zero padding: -12.5 -> "-0012.500".
    const double magnitude = std::fabs(pause_point);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%08.3f", magnitude);
    std::string text(digits);
    const bool shows_nonzero = text.find_first_not_of("0.") != std::string::npos;
    return (std::signbit(pause_point) && shows_nonzero) ? "-" + text : text;
}

}  // namespace Skorvan::DataModels
