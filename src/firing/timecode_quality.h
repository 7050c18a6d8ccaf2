#pragma once

#include "model/colour_brush.h"

#include <cstdint>
#include <string>

namespace Skorvan {

struct timecode_quality_result {
    std::string quality_string;
    std::int32_t quality_index = 0;  // 0 (check the signal) to 4 (excellent)
    double quality_pct = 0.0;        // the percentage graded
    DataModels::colour_brush severity_colour;
};

// Grades a timecode input for display.
class timecode_quality {
public:
    static constexpr std::uint32_t dark_green_argb = 0xFF006400U;
    static constexpr std::uint32_t orange_argb = 0xFFFFA500U;
    static constexpr std::uint32_t red_argb = 0xFFFF0000U;

    // Without valid time the percentage counts as 0. At least 95 "Excellent" (4), 80 "Good" (3),
    // 70 "Fair" (2), all dark green; 60 "Low" (1), orange; below, or not a number,
    // "Check signal quality" (0), red.
    static timecode_quality_result get_quality(double quality_pct, bool time_valid);
};

}  // namespace Skorvan
