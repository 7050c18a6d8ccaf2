/*
 * Decodes a glyph text into code points, recolours the icon of each and joins the pictures in a
 * row on a transparent canvas.
 */
#include "platform/qt/glyph_pixmap.h"

#include "platform/qt/icon_glyphs.h"

#include <QPainter>
#include <QString>

#include <vector>

namespace Skorvan {

namespace {

// One glyph's icon drawn in `colour`, keeping the icon's shape (its alpha) only.
QPixmap tinted(const QIcon& icon, QColor colour, int size)
{
    QPixmap shape = icon.pixmap(size, size);
    if (shape.isNull()) {
        return shape;
    }
    QPainter painter(&shape);
    // SourceIn takes the fill's colour but multiplies its alpha by the icon's own, so the
    // transparent background stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
}

}  // namespace

QPixmap glyph_pixmap(std::string_view font_family, const std::string& glyphs, QColor colour, int size)
{
    std::vector<QPixmap> parts;
    for (const char32_t code_point : QString::fromStdString(glyphs).toUcs4()) {
        const QIcon icon = glyph_icon(font_family, code_point);
        if (!icon.isNull()) {
            if (QPixmap part = tinted(icon, colour, size); !part.isNull()) {
                parts.push_back(std::move(part));
            }
        }
    }
    // This return also keeps parts.size() - 1 below from wrapping around.
    if (parts.empty()) {
        return {};
    }
    const int gap = size / 8;
    // Each part gets a cell of `size` pixels, with gaps only between cells: two glyphs at size 24
    // have a gap of 24 / 8 = 3 and need 2 * 24 + 3 = 51 pixels.
    QPixmap joined(static_cast<int>(parts.size()) * size + static_cast<int>(parts.size() - 1) * gap, size);
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    int x = 0;
    for (const auto& part : parts) {
        // An icon may give a picture smaller than asked for; it is centred vertically in its cell.
        painter.drawPixmap(x, (size - part.height()) / 2, part);
        x += size + gap;
    }
    return joined;
}

QIcon glyph_text_icon(std::string_view font_family, const std::string& glyphs, QColor colour, int size)
{
    const QPixmap picture = glyph_pixmap(font_family, glyphs, colour, size);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace Skorvan
