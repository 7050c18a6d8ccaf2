// The painter's shapes copied from sprites (painting onto an image) against the same shapes drawn
// directly (recorded as a picture, as a printed page is, then played onto an image).

#include "qt_application.h"

#include "placement_surface/qt/qt_placement_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace Skorvan::PlacementSurface {
namespace {

QImage blank()
{
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The share of pixels whose channels differ by more than `tolerance`.
double share_differing(const QImage& a, const QImage& b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            differing += d > tolerance ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

bool any_ink(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
                return true;
            }
        }
    }
    return false;
}

TEST(shape_sprites, every_shape_copied_from_a_sprite_shows_the_pixels_of_a_drawn_one)
{
    testing_support::application();
    struct shape_case {
        const char* what;
        std::function<void(placement_painter&)> paint;
    };
    text_look text;
    text.font_family = "DejaVu Sans";
    text.font_size = 13.7;
    text.foreground = 0xFF202060U;
    rectangle_look bordered{0xFF3060C0U, 0xFFE01010U, {1.5, 0.5, 2.5, 1.0}, {6, 0, 3, 9}};
    const shape_case cases[] = {
        {"bordered rectangle", [&](placement_painter& p) { p.paint_rectangle({10.3, 8.6, 60.2, 30.1}, bordered); }},
        {"ellipse", [](placement_painter& p) { p.paint_ellipse({20.4, 10.2, 41.3, 27.7}, {0x800000FFU, 0xFF000000U, 1.3}); }},
        {"dashed line", [](placement_painter& p) { p.paint_line({12.2, 70.5}, {140.7, 12.3}, {0xFF008000U, 2.4, {2, 1}}); }},
        {"text", [&](placement_painter& p) { p.paint_text({5.35, 20.6, 120, 30}, "Launch area 12", text); }},
        {"glyph", [](placement_painter& p) { p.paint_glyph({40.6, 10.1, 30, 42.5}, {"DejaVu Sans", U'\u25BC', 0xFFAA2200U}); }},
    };
    for (const shape_case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage copied = blank();
        {
            QPainter qpainter(&copied);
            qt_placement_painter painter(qpainter);
            c.paint(painter);
            c.paint(painter);  // again, from the kept sprite
        }
        QPicture recording;
        {
            QPainter qpainter(&recording);
            qt_placement_painter painter(qpainter);
            c.paint(painter);
            c.paint(painter);
        }
        QImage drawn = blank();
        {
            QPainter player(&drawn);
            player.drawPicture(0, 0, recording);
        }
        ASSERT_TRUE(any_ink(drawn));
        // Places kept to an eighth of a pixel move an edge by a sixteenth of a pixel at most: only
        // edge pixels differ, and little.
        EXPECT_LE(share_differing(copied, drawn, 255 / 16 + 2), 0.01);
    }
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
