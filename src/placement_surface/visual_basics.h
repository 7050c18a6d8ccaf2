#pragma once

// The small value types of the placement surface's visual tree: colours, visibility, points,
// rectangles, corner radii and border thicknesses. Lengths are device-independent pixels unless a
// comment says otherwise.

#include <cstdint>

namespace Skorvan::PlacementSurface {

// 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
using argb = std::uint32_t;

// The platform's named colours that the canvas uses, with their published values.
namespace named_colours {
inline constexpr argb transparent = 0x00FFFFFFU;
inline constexpr argb black = 0xFF000000U;
inline constexpr argb white = 0xFFFFFFFFU;
inline constexpr argb red = 0xFFFF0000U;
inline constexpr argb blue = 0xFF0000FFU;
inline constexpr argb dark_green = 0xFF006400U;
inline constexpr argb aqua = 0xFF00FFFFU;
inline constexpr argb dark_orange = 0xFFFF8C00U;
inline constexpr argb light_grey = 0xFFD3D3D3U;
inline constexpr argb antique_white = 0xFFFAEBD7U;
}  // namespace named_colours

inline constexpr std::uint32_t alpha_of(argb colour) { return colour >> 24U; }

// `colour` with its alpha multiplied by `opacity` (0..1), as a brush's opacity does.
constexpr argb with_opacity(argb colour, double opacity)
{
    const double alpha = static_cast<double>(alpha_of(colour)) * opacity;
    const auto clamped = alpha <= 0.0 ? 0U : alpha >= 255.0 ? 255U : static_cast<std::uint32_t>(alpha + 0.5);
    return (colour & 0x00FFFFFFU) | (clamped << 24U);
}

enum class visibility { visible, collapsed };

struct point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const point&, const point&) = default;
};

struct rect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
    rect offset(double dx, double dy) const { return {left + dx, top + dy, width, height}; }

    friend bool operator==(const rect&, const rect&) = default;
};

// One radius per corner, as a border has them.
struct corner_radii {
    double top_left = 0.0;
    double top_right = 0.0;
    double bottom_right = 0.0;
    double bottom_left = 0.0;

    static constexpr corner_radii uniform(double r) { return {r, r, r, r}; }
    friend bool operator==(const corner_radii&, const corner_radii&) = default;
};

// The width of a border on each side.
struct thickness {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static constexpr thickness uniform(double t) { return {t, t, t, t}; }
    bool is_zero() const { return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0; }
    friend bool operator==(const thickness&, const thickness&) = default;
};

}  // namespace Skorvan::PlacementSurface
