#pragma once

// qt_placement_painter: paints the placement surface's visual tree onto any QPainter: a widget
// (placement_surface_widget), a QImage (the tests and benchmarks), or a printer's page (the
// printed site plan). The tree's pixels are the painter's logical units, so a scaled painter
// scales the whole canvas.
//
//     QImage image(1920, 600, QImage::Format_ARGB32_Premultiplied);
//     image.fill(Qt::black);
//     QPainter qpainter(&image);
//     qt_placement_painter painter(qpainter);
//     paint_surface_canvas(canvas, painter);
//
// Shapes are antialiased. Pictures are read once per file (and again when the file changes) and
// kept for the rest of the run; a file that does not read as a picture paints nothing. Text is
// laid out with QTextLayout at any fractional size; a glyph is drawn from its font's outline,
// scaled into its box. On screen a large picture is drawn from a copy at the view's scale (see
// picture_rescaling). Use on the UI thread.

#include "placement_surface/placement_painter.h"
#include "platform/executor.h"

#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace Skorvan::PlacementSurface {

// How a painter on screen follows a zoom without making the frame wait: a large picture's copy
// at the new scale is made on `background` (which outlives the work it is given) and handed to
// the UI thread through the application's event loop; until it arrives the last copy is drawn
// stretched, and `repaint` (called on the UI thread) asks for the frame that shows the new one.
// A painter without it makes the copy at once, in the frame.
struct picture_rescaling {
    executor& background;
    std::function<void()> repaint;
};

class qt_placement_painter final : public placement_painter {
public:
    // Keeps `painter` (and `rescaling`, when given) for its lifetime and restores the painter's
    // state on destruction.
    explicit qt_placement_painter(QPainter& painter, const picture_rescaling* rescaling = nullptr);
    qt_placement_painter(const qt_placement_painter&) = delete;
    qt_placement_painter& operator=(const qt_placement_painter&) = delete;
    ~qt_placement_painter() override;

    void push_layer(const std::optional<rect>& clip, double opacity) override;
    void pop_layer() override;
    void paint_rectangle(const rect& bounds, const rectangle_look& look) override;
    void paint_ellipse(const rect& bounds, const ellipse_look& look) override;
    void paint_line(point from, point to, const stroke_look& look) override;
    void paint_text(const rect& bounds, const std::string& text, const text_look& look) override;
    void paint_picture(const rect& bounds, const std::string& source) override;
    void paint_glyph(const rect& bounds, const glyph_look& look) override;

private:
    QRectF recorded_clip(const QRectF& clip) const;

    QPainter& painter_;
    const picture_rescaling* rescaling_;
    // Pictures whose copy at the view's scale is made once this frame is painted.
    std::vector<std::string> copies_due_;
    // The clip in force inside each open layer (none: nothing clips), outermost first.
    std::vector<std::optional<QRectF>> clips_;
};

}  // namespace Skorvan::PlacementSurface
