#pragma once

// How each shape of the visual tree looks, apart from where it is. A shape holds its look and
// hands it to the painter unchanged, so a painter never needs to know the shape classes.

#include "placement_surface/visual_basics.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {

// A rectangle or a border: the fill inside the border, the border drawn inside the bounds (each
// side as thick as `border_thickness` says) and a circular radius per outer corner. A radius
// larger than half the shorter side is shrunk to fit; the inner edge follows the outer one.
struct rectangle_look {
    argb fill = named_colours::transparent;
    argb border = named_colours::transparent;
    thickness border_thickness{};
    corner_radii radii{};

    friend bool operator==(const rectangle_look&, const rectangle_look&) = default;
};

// An ellipse filling its bounds, its outline drawn inside them.
struct ellipse_look {
    argb fill = named_colours::transparent;
    argb stroke = named_colours::transparent;
    double stroke_thickness = 0.0;

    friend bool operator==(const ellipse_look&, const ellipse_look&) = default;
};

// The pen of a line. `dashes` alternates dash and gap lengths in multiples of the thickness, as
// the platform's dash arrays do; an empty pattern, or one whose gaps are all 0, is solid, and an
// odd-length pattern repeats (1 means dash 1, gap 1). Lines have flat caps.
struct stroke_look {
    argb colour = named_colours::black;
    double thickness = 1.0;
    std::vector<double> dashes;

    friend bool operator==(const stroke_look&, const stroke_look&) = default;
};

// A block of text laid out in its bounds. The integer fields carry the platform's values, as the
// site-plan records store them.
struct text_look {
    std::string font_family = "Segoe UI";
    double font_size = 14.0;  // pixels
    // Distance between baselines in pixels; NaN lets the font decide.
    double line_height = std::numeric_limits<double>::quiet_NaN();
    int font_weight = 400;     // 100 thin .. 400 normal .. 700 bold .. 950 extra black
    int font_style = 0;        // 0 normal, 1 oblique, 2 italic
    int text_decorations = 0;  // 0 none, 1 underline, 2 strikethrough
    int text_alignment = 1;    // 0 centre, 1 left, 2 right, 3 justify
    int text_wrapping = 1;     // 1 no wrap, 2 wrap (breaking long words), 3 wrap whole words
    argb foreground = named_colours::black;

    friend bool operator==(const text_look& a, const text_look& b)
    {
        const bool same_line_height =
            (std::isnan(a.line_height) && std::isnan(b.line_height)) || a.line_height == b.line_height;
        return a.font_family == b.font_family && a.font_size == b.font_size && same_line_height &&
               a.font_weight == b.font_weight && a.font_style == b.font_style &&
               a.text_decorations == b.text_decorations && a.text_alignment == b.text_alignment &&
               a.text_wrapping == b.text_wrapping && a.foreground == b.foreground;
    }
};

// One glyph of an icon or symbol font, scaled to fill its bounds while keeping its proportions
// (as a glyph in a view box is), centred.
struct glyph_look {
    std::string font_family;
    char32_t code_point = U'\u25BC';
    argb foreground = named_colours::black;

    friend bool operator==(const glyph_look&, const glyph_look&) = default;
};

}  // namespace Skorvan::PlacementSurface
