/*
 * Draws a fixed-size rounded bar from one stored colour, repainting only when that colour changes.
 */
#include "firing/qt/cue_lamp.h"

#include <QPainter>

namespace Skorvan {

cue_lamp::cue_lamp(QWidget* parent) : QWidget(parent)
{
    setFixedSize(lamp_width, lamp_height);
    // Clicks on the lamp pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void cue_lamp::set_colour(std::uint32_t argb)
{
    if (argb != colour_) {
        colour_ = argb;
        update();
    }
}

void cue_lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the 1-pixel outline inside the widget: 28 x 10 becomes 27 x 9.
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = QColor::fromRgba(colour_);
    painter.setPen(QPen(QColor(96, 96, 96), 1.0));
    painter.setBrush(fill.alpha() != 0 ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(bar, 3.0, 3.0);
}

}  // namespace Skorvan
