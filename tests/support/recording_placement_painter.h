/*
 * Turns paint calls into a list of plain records that tests can inspect. Layers form a stack in
 * which each entry already holds the combined clip and opacity of everything below it. Every paint
 * call goes through one helper that stamps the new record with the top entry, after which the call
 * fills in the fields for its own kind. Pushes and pops must therefore surround the paint calls
 * they are meant to affect.
 */
#pragma once

// A placement_painter that writes down what it is asked to paint, with the clip and opacity in
// force at that moment, so tests can check a visual tree's output without pixels:
//
//     recording_placement_painter painter;
//     paint_surface_canvas(canvas, painter);
//     auto bars = painter.of_kind(painted_kind::rectangle);
//     EXPECT_EQ(bars[0].bounds, (rect{60, 40, 20, 20}));

#include "placement_surface/placement_painter.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::testing {

enum class painted_kind { rectangle, ellipse, line, text, picture, glyph };

// One paint call. Only the look that belongs to the kind is filled in; the others keep their
// defaults and say nothing about what was painted.
struct painted_shape {
    painted_kind kind = painted_kind::rectangle;
    PlacementSurface::rect bounds{};  // the line: from (left, top) to (right, bottom)
    // Intersection of the clips in force; none when nothing clips.
    std::optional<PlacementSurface::rect> clip;
    double opacity = 1.0;  // product of the layers' opacities
    PlacementSurface::rectangle_look rectangle{};
    PlacementSurface::ellipse_look ellipse{};
    PlacementSurface::stroke_look stroke{};
    PlacementSurface::text_look text_style{};
    std::string text;  // the text, or the picture's source
    PlacementSurface::glyph_look glyph{};
};

class recording_placement_painter final : public PlacementSurface::placement_painter {
public:
    using rect = PlacementSurface::rect;

    // In painting order, so later shapes lie over earlier ones. The painter does not clear it, and
    // a second pass appends.
    std::vector<painted_shape> shapes;
    // Back at 0 after a pass whose pushes and pops balance.
    int open_layers() const { return static_cast<int>(layers_.size()); }

    std::vector<painted_shape> of_kind(painted_kind kind) const
    {
        std::vector<painted_shape> found;
        // Copies the matches in painting order, so the result stays valid when more is painted.
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(found),
                     [&](const painted_shape& shape) { return shape.kind == kind; });
        return found;
    }

    void push_layer(const std::optional<rect>& clip, double opacity) override
    {
        // Starts from the layer in force, so that a record needs only the top entry. An opacity of
        // 0.5 inside another 0.5 is stored as 0.25.
        layer next{current_clip(), current_opacity() * opacity};
        if (clip) {
            // A layer without a clip of its own keeps the outer one; the first clip is taken as it
            // is.
            next.clip = next.clip ? intersect(*next.clip, *clip) : *clip;
        }
        layers_.push_back(next);
    }
    // Needs a matching push_layer before it, since popping an empty vector is undefined.
    void pop_layer() override { layers_.pop_back(); }

    void paint_rectangle(const rect& bounds, const PlacementSurface::rectangle_look& look) override
    {
        auto& shape = record(painted_kind::rectangle, bounds);
        shape.rectangle = look;
    }
    void paint_ellipse(const rect& bounds, const PlacementSurface::ellipse_look& look) override
    {
        record(painted_kind::ellipse, bounds).ellipse = look;
    }
    void paint_line(PlacementSurface::point from, PlacementSurface::point to,
                    const PlacementSurface::stroke_look& look) override
    {
        // The size is the signed difference: a line from (50, 10) to (20, 40) is stored as {50,
        // 10, -30, 30}.
        record(painted_kind::line, rect{from.x, from.y, to.x - from.x, to.y - from.y}).stroke = look;
    }
    void paint_text(const rect& bounds, const std::string& text, const PlacementSurface::text_look& look) override
    {
        auto& shape = record(painted_kind::text, bounds);
        shape.text = text;
        shape.text_style = look;
    }
    void paint_picture(const rect& bounds, const std::string& source) override
    {
        record(painted_kind::picture, bounds).text = source;
    }
    void paint_glyph(const rect& bounds, const PlacementSurface::glyph_look& look) override
    {
        record(painted_kind::glyph, bounds).glyph = look;
    }

private:
    struct layer {
        std::optional<rect> clip;
        double opacity = 1.0;
    };

    // Rectangles that do not meet give an empty clip, not a missing one. Spans of 0 to 40 and 60
    // to 100 give left 60 and right 40, and the width of -20 is raised to 0.
    static rect intersect(const rect& a, const rect& b)
    {
        const double left = std::max(a.left, b.left);
        const double top = std::max(a.top, b.top);
        const double right = std::min(a.right(), b.right());
        const double bottom = std::min(a.bottom(), b.bottom());
        return rect{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }

    std::optional<rect> current_clip() const { return layers_.empty() ? std::nullopt : layers_.back().clip; }
    double current_opacity() const { return layers_.empty() ? 1.0 : layers_.back().opacity; }

    // The returned reference lets the caller add its look. It is good only until the next record,
    // because push_back may move the shapes.
    painted_shape& record(painted_kind kind, const rect& bounds)
    {
        painted_shape shape;
        shape.kind = kind;
        shape.bounds = bounds;
        shape.clip = current_clip();
        shape.opacity = current_opacity();
        shapes.push_back(shape);
        return shapes.back();
    }

    std::vector<layer> layers_;
};

}  // namespace Skorvan::testing
