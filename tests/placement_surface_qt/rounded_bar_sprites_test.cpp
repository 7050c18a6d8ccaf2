// Bars copied from sprites against the same bars drawn directly.

#include "qt_application.h"

#include "placement_surface/qt/rounded_bar_sprites.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cstdlib>

namespace Skorvan::PlacementSurface {
namespace {

// The largest difference of any channel of any pixel.
int largest_difference(const QImage& a, const QImage& b)
{
    // Sizes are taken from a alone, so b must be at least as large; the images compared below both
    // come from blank().
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// An opaque ground keeps alpha at 255 under any bar, so partial coverage shows up in the colour
// channels.
QImage blank()
{
    QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

TEST(rounded_bar_sprites, a_copied_bar_shows_the_pixels_of_a_drawn_one_at_any_sub_pixel_place)
{
    testing_support::application();
    struct bar_case {
        QRectF box;
        double radius;
        QPointF translation;
    };
    const QColor green(0, 100, 0);
    // The boxes cover whole and fractional places, a 6 x 6 box whose radius of 3 makes it a
    // circle, and a whole-number box moved by the painter: 10 + 0.4 and 10 + 3.7 put it at 10.4,
    // 13.7.
    for (const auto& c : {bar_case{{20, 10, 40, 24}, 5, {}}, bar_case{{20.3, 10.7, 9.6, 24}, 5, {}},
                          bar_case{{0.05, 0.95, 31.9, 12.4}, 4.8, {}}, bar_case{{3.5, 7.25, 6, 6}, 3, {}},
                          bar_case{{10, 10, 20, 20}, 5, {0.4, 3.7}}}) {
        SCOPED_TRACE(::testing::Message() << c.box.x() << ", " << c.box.y() << ", " << c.box.width());
        QImage copied = blank();
        QImage drawn = blank();
        {
            QPainter painter(&copied);
            painter.translate(c.translation);
            // A false return would mean that nothing was copied and the caller has to draw, so the
            // case stops here instead of comparing images.
            ASSERT_TRUE(rounded_bar_sprites::for_this_thread().paint(painter, c.box, c.radius, green));
            ASSERT_TRUE(rounded_bar_sprites::for_this_thread().paint(painter, c.box, c.radius, green))
                << "again, from the kept sprite";
        }
        {
            QPainter painter(&drawn);
            painter.translate(c.translation);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(green);
            // Two passes, as above: a half-covered edge pixel over black has green 50 after one
            // pass and 75 after two, so a single pass would differ at the edges.
            painter.drawRoundedRect(c.box, c.radius, c.radius);
            painter.drawRoundedRect(c.box, c.radius, c.radius);
        }
        // Positions kept to an eighth of a pixel move an edge by a sixteenth at most.
        EXPECT_LE(largest_difference(copied, drawn), 255 / 16 + 2);
    }
}

TEST(rounded_bar_sprites, a_scaled_painter_or_an_empty_box_is_left_to_the_caller)
{
    testing_support::application();
    QImage image = blank();
    QPainter painter(&image);
    auto& sprites = rounded_bar_sprites::for_this_thread();
    EXPECT_FALSE(sprites.paint(painter, QRectF(10, 10, 0, 12), 5, Qt::red));
    EXPECT_FALSE(sprites.paint(painter, QRectF(0, 0, 300, 12), 5, Qt::red)) << "too large to keep";
    // Scaling comes after the other two refusals, so that those are owed to their boxes and not to
    // the transform.
    painter.scale(2, 2);
    EXPECT_FALSE(sprites.paint(painter, QRectF(10, 10, 20, 12), 5, Qt::red));
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::black)) << "nothing painted";
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
