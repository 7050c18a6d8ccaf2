/*
 * Describes a filled rounded bar to this thread's shape_sprites, which decides whether a sprite
 * can be used, keeps it and copies it.
 */
#include "placement_surface/qt/rounded_bar_sprites.h"

#include "placement_surface/qt/shape_sprites.h"

#include <QPainter>
#include <QRectF>

namespace Skorvan::PlacementSurface {

namespace {

constexpr std::int64_t rounded_bar_sprite = 1;

}  // namespace

rounded_bar_sprites& rounded_bar_sprites::for_this_thread()
{
    thread_local rounded_bar_sprites sprites;
    return sprites;
}

bool rounded_bar_sprites::paint(QPainter& painter, const QRectF& box, double radius, const QColor& colour)
{
    // The look must hold everything the drawing below uses besides the box, or bars of different
    // colour or radius would share one sprite.
    const shape_sprites::look look{rounded_bar_sprite, static_cast<std::int64_t>(colour.rgba()), shape_sprites::exact(radius)};
    return shape_sprites::for_this_thread().paint(painter, box, look, [&](QPainter& sprite, const QRectF& bar) {
        sprite.setPen(Qt::NoPen);
        sprite.setBrush(colour);
        sprite.drawRoundedRect(bar, radius, radius);
    });
}

}  // namespace Skorvan::PlacementSurface
