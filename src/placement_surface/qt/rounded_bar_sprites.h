#pragma once

// rounded_bar_sprites: plain filled rounded rectangles drawn once into small images and copied
// from there.
//
// A timeline shows thousands of rounded bars of a few sizes and colours, and rasterising their
// curved corners anew costs most of a frame. A sprite holds one bar drawn at one sub-pixel phase;
// positions, sizes and radii are kept to an eighth of a pixel, well below what the eye tells
// apart, so copying the sprite gives the pixels drawing the bar there would give.
//
//     if (!rounded_bar_sprites::for_this_thread().paint(painter, box, 5.0, colour)) {
//         painter.drawRoundedRect(box, 5.0, 5.0);  // scaled painter, printer, large bar
//     }

#include <QColor>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class QPainter;
class QRectF;

namespace Skorvan::PlacementSurface {

class rounded_bar_sprites {
public:
    // Paints `box` (in the painter's logical units) filled with `colour`, corners of `radius`,
    // through a sprite and answers true, when the painter rasterises straight onto device pixels.
    // Answers false, painting nothing, for a scaled or rotated painter, a vector device (a PDF
    // page would fill with images), an empty box or a bar too large to keep.
    bool paint(QPainter& painter, const QRectF& box, double radius, const QColor& colour);

    static rounded_bar_sprites& for_this_thread();

private:
    struct key {
        std::uint32_t colour;
        std::int32_t width, height, radius;  // in eighths of a pixel
        std::int32_t phase_x, phase_y;       // the box's offset into its first pixel, likewise
        bool operator==(const key&) const = default;
    };
    struct key_hash {
        std::size_t operator()(const key& k) const;
    };

    const QImage& sprite(const key& k);

    std::unordered_map<key, QImage, key_hash> sprites_;
    std::size_t bytes_ = 0;
};

}  // namespace Skorvan::PlacementSurface
