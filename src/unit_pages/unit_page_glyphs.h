#pragma once

// The icon-font glyphs of the unit list pages' buttons and items. Icons are named as glyphs of
// the icon font, as every page does; the Qt side maps each one to an icon (icon_glyphs.h).

#include <string_view>

namespace Skorvan {

inline constexpr std::string_view unit_list_glyph_font = "Segoe MDL2 Assets";
inline constexpr int unit_list_button_glyph_size = 30;

inline constexpr char32_t scan_new_glyph = U'\uE710';
inline constexpr char32_t delete_glyph = U'\uE74D';
inline constexpr char32_t scan_stop_glyph = U'\uE71A';
// The icon of every unit's navigation item.
inline constexpr char32_t unit_item_glyph = U'\uEC05';

}  // namespace Skorvan
