#pragma once

// The number formats of the firing page's clock texts.

#include "model/decimal_rounding.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Skorvan {

// "0000.000": at least four whole digits and three decimals (12.5 -> "0012.500").
inline std::string firing_clock_text(double seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%08.3f", DataModels::tie_away_from_zero(seconds, 3));
    return text;
}

// "#0000": whole seconds, rounded, at least four digits (12.6 -> "0013").
inline std::string four_digit_seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(std::llround(seconds)));
    return text;
}

}  // namespace Skorvan
