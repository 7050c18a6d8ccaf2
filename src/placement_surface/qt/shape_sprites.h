#pragma once

// shape_sprites: small antialiased shapes drawn once into images and copied from there.
//
// A site plan or timeline shows thousands of small shapes of a few looks and sizes, and
// rasterising their curves and outlines anew costs most of a frame. A sprite holds one shape of
// one look drawn at one sub-pixel phase; positions and sizes are kept to an eighth of a pixel,
// well below what the eye tells apart, so copying the sprite gives the pixels drawing the shape
// there would give.
//
//     const shape_sprites::look look{fill.rgba(), stroke.rgba(), shape_sprites::exact(thickness)};
//     if (!shape_sprites::for_this_thread().paint(painter, box, look, [&](QPainter& p, const QRectF& b) {
//             p.setPen(pen);                             // the drawing sets its own pen and brush
//             p.setBrush(fill);
//             p.drawEllipse(b);
//         })) {
//         painter.drawEllipse(box);                      // scaled painter, printer, large shape
//     }

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;
class QRectF;

namespace Skorvan::PlacementSurface {

class shape_sprites {
public:
    // Everything that tells two looks of a shape apart, apart from its place and size; the first
    // entry should name the kind of shape.
    using look = std::vector<std::int64_t>;
    // Draws the shape filling `box` onto an antialiased painter over a transparent image.
    using drawing = std::function<void(QPainter& painter, const QRectF& box)>;

    // Larger shapes are rare (a zoomed-in view) and cheap to draw next to their own area.
    static constexpr int largest_side = 256;

    // Paints the shape filling `box` (in the painter's logical units) through a sprite and answers
    // true, when the painter rasterises straight onto device pixels. Answers false, painting
    // nothing, for a scaled or rotated painter, a vector device (a PDF page would fill with
    // images), an empty box or a shape too large to keep.
    bool paint(QPainter& painter, const QRectF& box, const look& shape_look, const drawing& draw);

    // A double of a look, bit for bit.
    static std::int64_t exact(double value);
    // Appends a text to a look, byte for byte.
    static void append_text(look& shape_look, std::string_view text);

    static shape_sprites& for_this_thread();

private:
    // A sprite's size and phase in eighths of a pixel, the phase being the box's offset into its
    // first pixel.
    struct placing {
        std::int32_t width, height;
        std::int32_t phase_x, phase_y;
        bool operator==(const placing&) const = default;
    };
    struct key {
        look shape_look;
        placing at;
        bool operator==(const key&) const = default;
    };
    // The caller's look and a placing, so a sprite already kept is found without copying its look.
    struct key_view {
        const look& shape_look;
        placing at;
    };
    struct key_hash {
        using is_transparent = void;
        std::size_t operator()(const key_view& k) const;
        std::size_t operator()(const key& k) const { return (*this)(key_view{k.shape_look, k.at}); }
    };
    struct key_equal {
        using is_transparent = void;
        bool operator()(const key& a, const key& b) const { return a == b; }
        bool operator()(const key_view& a, const key& b) const { return a.at == b.at && a.shape_look == b.shape_look; }
        bool operator()(const key& a, const key_view& b) const { return (*this)(b, a); }
    };

    const QImage& sprite(const key_view& k, const drawing& draw);

    std::unordered_map<key, QImage, key_hash, key_equal> sprites_;
    std::size_t bytes_ = 0;
};

}  // namespace Skorvan::PlacementSurface
