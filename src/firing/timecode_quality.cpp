/*
 * Grades a timecode percentage by walking a table of lower limits and returning the text, index
 * and colour of the first one it reaches.
 */
#include "firing/timecode_quality.h"

#include <array>

namespace Skorvan {

namespace {

struct grade {
    double at_least;
    const char* text;
    std::int32_t index;
    std::uint32_t argb;
};

// Must stay in descending order, because the first match wins: 82 misses 95 and reaches 80, so it
// is "Good".
constexpr std::array<grade, 4> grades = {{
    {95.0, "Excellent", 4, timecode_quality::dark_green_argb},
    {80.0, "Good", 3, timecode_quality::dark_green_argb},
    {70.0, "Fair", 2, timecode_quality::dark_green_argb},
    {60.0, "Low", 1, timecode_quality::orange_argb},
}};

DataModels::colour_brush solid(std::uint32_t argb)
{
    DataModels::colour_brush brush;
    brush.solid_argb = argb;
    return brush;
}

}  // namespace

timecode_quality_result timecode_quality::get_quality(double quality_pct, bool time_valid)
{
    // The result carries this value, so 97 without valid time is reported as 0.
    const double used = time_valid ? quality_pct : 0.0;
    for (const grade& g : grades) {
        if (used >= g.at_least) {  // false for not-a-number
            return {g.text, g.index, used, solid(g.argb)};
        }
    }
    return {"Check signal quality", 0, used, solid(red_argb)};
}

}  // namespace Skorvan
