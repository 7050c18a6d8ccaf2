#pragma once

#include <string_view>

namespace Skorvan {

// The icon font of the design area's entries and of the script page's buttons.
inline constexpr std::string_view design_glyph_font = "Segoe MDL2 Assets";
// The glyph of a script: the scripts entry of the design area and each open script's entry.
inline constexpr char32_t script_glyph = U'\uF584';

}  // namespace Skorvan
