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
// scaled into its box. Use on the UI thread.

#include "placement_surface/placement_painter.h"

#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace Skorvan::PlacementSurface {

class qt_placement_painter final : public placement_painter {
public:
    // Keeps `painter` for its lifetime and restores its state on destruction.
    explicit qt_placement_painter(QPainter& painter);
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
    // The clip in force inside each open layer (none: nothing clips), outermost first.
    std::vector<std::optional<QRectF>> clips_;
};

}  // namespace Skorvan::PlacementSurface
