#pragma once

// The shapes of the visual tree. Each is a visual_element with a look (shape_looks.h) and is
// drawn over its own box (left, top, width, height inside its parent canvas), except the line,
// which runs between its two end points given relative to its own (left, top).
//
//     auto body = std::make_shared<rectangle_shape>();
//     body->set_look({named_colours::dark_green, named_colours::transparent, {}, corner_radii::uniform(5)});
//     body->set_size(40, 24);
//
//     auto mark = std::make_shared<line_shape>();
//     mark->set_points({3, 0}, {3, 24});
//     mark->set_stroke({named_colours::light_grey, 1.0, {}});

#include "placement_surface/shape_looks.h"
#include "placement_surface/visual_element.h"

#include <string>

namespace Skorvan::PlacementSurface {

class rectangle_shape final : public visual_element {
public:
    const rectangle_look& look() const { return look_; }
    void set_look(const rectangle_look& look);
    void set_fill(argb fill);
    void set_border(argb border, thickness border_thickness);
    void set_corner_radii(corner_radii radii);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    rectangle_look look_;
};

class ellipse_shape final : public visual_element {
public:
    const ellipse_look& look() const { return look_; }
    void set_look(const ellipse_look& look);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    ellipse_look look_;
};

class line_shape final : public visual_element {
public:
    point from() const { return from_; }
    point to() const { return to_; }
    void set_points(point from, point to);
    const stroke_look& stroke() const { return stroke_; }
    void set_stroke(const stroke_look& stroke);
    void set_stroke_colour(argb colour);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    point from_{};
    point to_{};
    stroke_look stroke_;
};

class text_block final : public visual_element {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    const text_look& look() const { return look_; }
    void set_look(const text_look& look);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    std::string text_;
    text_look look_;
};

// A picture read from a file (its path in UTF-8), kept in proportion inside the box.
class picture_shape final : public visual_element {
public:
    const std::string& source() const { return source_; }
    void set_source(std::string source);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    std::string source_;
};

// A symbol of an icon font scaled into the box, as a glyph inside a view box.
class glyph_shape final : public visual_element {
public:
    const glyph_look& look() const { return look_; }
    void set_look(const glyph_look& look);

protected:
    void paint_content(placement_painter& painter, const rect& bounds) const override;

private:
    glyph_look look_;
};

}  // namespace Skorvan::PlacementSurface
