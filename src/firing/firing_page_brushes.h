#pragma once

// The solid colours the firing page gives its texts, borders and button faces, ARGB, so the logic decides every
// colour and the view only paints it.

#include <cstdint>

namespace Skorvan::firing_page_brushes {

inline constexpr std::uint32_t red = 0xFFFF0000;
inline constexpr std::uint32_t gray = 0xFF808080;
inline constexpr std::uint32_t black = 0xFF000000;
inline constexpr std::uint32_t yellow = 0xFFFFFF00;
inline constexpr std::uint32_t orange = 0xFFFF8C00;  // DarkOrange
inline constexpr std::uint32_t white = 0xFFFFFFFF;
inline constexpr std::uint32_t blue = 0xFF0000FF;
inline constexpr std::uint32_t transparent = 0x00FFFFFF;
// The action colours, pale: an action button the pin board has not chosen.
inline constexpr std::uint32_t pale_red = 0xFFFFC4C4;
inline constexpr std::uint32_t pale_yellow = 0xFFFFF6B8;
inline constexpr std::uint32_t pale_gray = 0xFFC8C8C8;

}  // namespace Skorvan::firing_page_brushes
