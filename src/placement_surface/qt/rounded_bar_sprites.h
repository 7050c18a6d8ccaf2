#pragma once

// rounded_bar_sprites: plain filled rounded rectangles drawn once into small images and copied
// from there (shape_sprites), for the timeline's thousands of bars of a few sizes and colours.
//
//     if (!rounded_bar_sprites::for_this_thread().paint(painter, box, 5.0, colour)) {
//         painter.drawRoundedRect(box, 5.0, 5.0);  // scaled painter, printer, large bar
//     }

#include <QColor>

class QPainter;
class QRectF;

namespace Skorvan::PlacementSurface {

class shape_sprites;

class rounded_bar_sprites {
public:
    // Paints `box` (in the painter's logical units) filled with `colour`, corners of `radius`,
    // through a sprite and answers true, when the painter rasterises straight onto device pixels.
    // Answers false, painting nothing, for a scaled or rotated painter, a vector device (a PDF
    // page would fill with images), an empty box or a bar too large to keep.
    bool paint(QPainter& painter, const QRectF& box, double radius, const QColor& colour);

    static rounded_bar_sprites& for_this_thread();
};

}  // namespace Skorvan::PlacementSurface
