#pragma once

#include <cstdint>
#include <vector>

namespace Skorvan::DataModels {

// A brush as the core describes it; the pages turn it into a toolkit brush. Colours are 32-bit
// ARGB values: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
struct gradient_stop {
    std::uint32_t argb = 0;
    double offset = 0.0;  // 0 at the left edge, 1 at the right

    bool operator==(const gradient_stop&) const = default;
};

struct colour_brush {
    enum class kind { solid, horizontal_linear_gradient };

    kind brush_kind = kind::solid;
    std::uint32_t solid_argb = 0xFFFFFFFF;  // used by a solid brush
    std::vector<gradient_stop> stops;       // left to right, used by a gradient

    bool operator==(const colour_brush&) const = default;
};

}  // namespace Skorvan::DataModels
