/*
 * Setters store a new value and ask the root canvas for a repaint only when it differs from the
 * old one, so repeating a look costs no frame. Painting goes the other way: paint_content gets the
 * box in absolute pixels and hands it to the painter with the stored look. Shapes that would show
 * nothing, such as a transparent line or a picture without a source, return before reaching the
 * painter.
 */
#include "placement_surface/visual_shapes.h"

#include "placement_surface/placement_painter.h"

#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

// Stores `value` and reports a change only when it differs.
template <class T>
bool store(T& field, const T& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void rectangle_shape::set_look(const rectangle_look& look)
{
    if (store(look_, look)) {
        changed();
    }
}

void rectangle_shape::set_fill(argb fill)
{
    if (store(look_.fill, fill)) {
        changed();
    }
}

void rectangle_shape::set_border(argb border, thickness border_thickness)
{
    const bool colour_changed = store(look_.border, border);
    // The store comes before || so that it runs even when the colour changed; with the operands
    // swapped, a new thickness would be lost.
    if (store(look_.border_thickness, border_thickness) || colour_changed) {
        changed();
    }
}

void rectangle_shape::set_corner_radii(corner_radii radii)
{
    if (store(look_.radii, radii)) {
        changed();
    }
}

void rectangle_shape::paint_content(placement_painter& painter, const rect& bounds) const
{
    // Transparent state overlays sit on every item; painting them would only cost time.
    const bool border_shows = alpha_of(look_.border) != 0 && !look_.border_thickness.is_zero();
    if (alpha_of(look_.fill) == 0 && !border_shows) {
        return;
    }
    painter.paint_rectangle(bounds, look_);
}

void ellipse_shape::set_look(const ellipse_look& look)
{
    if (store(look_, look)) {
        changed();
    }
}

void ellipse_shape::paint_content(placement_painter& painter, const rect& bounds) const
{
    // A stroke needs both a visible colour and a thickness to show, and a visible fill is enough
    // on its own.
    if (alpha_of(look_.fill) == 0 && (alpha_of(look_.stroke) == 0 || look_.stroke_thickness == 0.0)) {
        return;
    }
    painter.paint_ellipse(bounds, look_);
}

void line_shape::set_points(point from, point to)
{
    const bool from_changed = store(from_, from);
    // Stored before from_changed is tested, so moving both ends keeps both and asks for one
    // repaint.
    if (store(to_, to) || from_changed) {
        changed();
    }
}

void line_shape::set_stroke(const stroke_look& stroke)
{
    if (store(stroke_, stroke)) {
        changed();
    }
}

void line_shape::set_stroke_colour(argb colour)
{
    if (store(stroke_.colour, colour)) {
        changed();
    }
}

void line_shape::paint_content(placement_painter& painter, const rect& bounds) const
{
    if (alpha_of(stroke_.colour) == 0) {
        return;
    }
    // Only the box's corner matters here, not its size: with bounds at (10, 20), points (3, 0) and
    // (3, 24) give a line from (13, 20) to (13, 44).
    painter.paint_line({bounds.left + from_.x, bounds.top + from_.y}, {bounds.left + to_.x, bounds.top + to_.y},
                       stroke_);
}

void text_block::set_text(std::string text)
{
    // Compared here rather than through store(), which would copy the string instead of moving it.
    if (text_ != text) {
        text_ = std::move(text);
        changed();
    }
}

void text_block::set_look(const text_look& look)
{
    if (store(look_, look)) {
        changed();
    }
}

void text_block::paint_content(placement_painter& painter, const rect& bounds) const
{
    painter.paint_text(bounds, text_, look_);
}

void picture_shape::set_source(std::string source)
{
    if (source_ != source) {
        source_ = std::move(source);
        changed();
    }
}

void picture_shape::paint_content(placement_painter& painter, const rect& bounds) const
{
    if (!source_.empty()) {
        painter.paint_picture(bounds, source_);
    }
}

void glyph_shape::set_look(const glyph_look& look)
{
    if (store(look_, look)) {
        changed();
    }
}

void glyph_shape::paint_content(placement_painter& painter, const rect& bounds) const
{
    painter.paint_glyph(bounds, look_);
}

}  // namespace Skorvan::PlacementSurface
