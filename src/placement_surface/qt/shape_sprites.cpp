/*
 * Copies small shapes from a per-thread cache of images. paint rejects painters and boxes it
 * cannot serve, rounds the box to eighths of a pixel and asks sprite for the image of that look,
 * size and phase, which is drawn on first use. Whole-pixel positions stay out of the key, so equal
 * shapes share an image wherever they stand.
 */
#include "placement_surface/qt/shape_sprites.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <bit>
#include <cmath>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double steps_per_pixel = 8.0;
// Bounds the memory: past it the sprites are dropped and drawn again as they come.
constexpr std::size_t byte_budget = 32U * 1024U * 1024U;

std::int32_t steps(double pixels) { return static_cast<std::int32_t>(std::lround(pixels * steps_per_pixel)); }

double pixels(std::int32_t value) { return value / steps_per_pixel; }

// The whole pixel at or left of `position` and the step offset into it.
void split(double position, double& whole, std::int32_t& phase)
{
    whole = std::floor(position);
    phase = steps(position - whole);
    // Rounding can reach a full pixel: 10.97 gives 7.76 steps, rounded to 8, and becomes pixel 11
    // with phase 0.
    if (phase >= static_cast<std::int32_t>(steps_per_pixel)) {
        whole += 1.0;
        phase = 0;
    }
}

}  // namespace

std::size_t shape_sprites::key_hash::operator()(const key_view& k) const
{
    std::size_t h = 0;
    for (const std::int64_t part : k.shape_look) {
        h = h * 1000003U ^ std::hash<std::int64_t>{}(part);
    }
    for (const std::int32_t part : {k.at.width, k.at.height, k.at.phase_x, k.at.phase_y}) {
        h = h * 1000003U ^ std::hash<std::int32_t>{}(part);
    }
    return h;
}

std::int64_t shape_sprites::exact(double value)
{
    return std::bit_cast<std::int64_t>(value);
}

void shape_sprites::append_text(look& shape_look, std::string_view text)
{
    // The length comes first so that "ab", "c" and "a", "bc" differ, as do texts ending in zero
    // bytes.
    shape_look.push_back(static_cast<std::int64_t>(text.size()));
    for (std::size_t at = 0; at < text.size(); at += sizeof(std::int64_t)) {
        std::uint64_t chunk = 0;
        for (std::size_t i = 0; i < sizeof chunk && at + i < text.size(); ++i) {
            chunk |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[at + i])) << (8U * i);
        }
        shape_look.push_back(static_cast<std::int64_t>(chunk));
    }
}

shape_sprites& shape_sprites::for_this_thread()
{
    thread_local shape_sprites sprites;
    return sprites;
}

bool shape_sprites::paint(QPainter& painter, const QRectF& box, const look& shape_look, const drawing& draw)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxTranslate) {
        return false;
    }
    const QRectF on_device = box.translated(transform.dx(), transform.dy());
    // Written as a negated comparison so that NaN sizes are refused too.
    if (!(on_device.width() <= largest_side) || !(on_device.height() <= largest_side)) {
        return false;
    }
    // A width of 5.3 becomes 42 steps, or 5.25 pixels; one below a sixteenth becomes 0 and is
    // refused.
    placing at{steps(on_device.width()), steps(on_device.height()), 0, 0};
    if (at.width <= 0 || at.height <= 0) {
        return false;
    }
    double left = 0.0;
    double top = 0.0;
    split(on_device.left(), left, at.phase_x);
    split(on_device.top(), top, at.phase_y);
    // The painter adds its translation again, so it is taken off here.
    painter.drawImage(QPointF(left - transform.dx(), top - transform.dy()), sprite(key_view{shape_look, at}, draw));
    return true;
}

const QImage& shape_sprites::sprite(const key_view& k, const drawing& draw)
{
    if (const auto found = sprites_.find(k); found != sprites_.end()) {
        return found->second;
    }
    // Phase 3 and width 42 span 0.375 to 5.625, so the image is 6 pixels wide.
    const QRectF box(pixels(k.at.phase_x), pixels(k.at.phase_y), pixels(k.at.width), pixels(k.at.height));
    QImage image(static_cast<int>(std::ceil(box.right())), static_cast<int>(std::ceil(box.bottom())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is moved into the map.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter, box);
    }
    const auto size = static_cast<std::size_t>(image.sizeInBytes());
    // Clearing invalidates references returned earlier, so callers must use them at once.
    if (bytes_ + size > byte_budget) {
        sprites_.clear();
        bytes_ = 0;
    }
    bytes_ += size;
    return sprites_.emplace(key{k.shape_look, k.at}, std::move(image)).first->second;
}

}  // namespace Skorvan::PlacementSurface
