/*
 * Builds the small warning icon shown beside a field, created hidden so that the caller decides
 * when it appears.
 */
#include "platform/qt/error_image.h"

#include "platform/qt/icon_glyphs.h"

namespace Skorvan {

QLabel* make_error_image(const char* name, QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    // U'M' is a lookup key into the glyph table, not a letter to draw.
    image->setPixmap(glyph_icon(wingdings, U'M').pixmap(18, 18));
    image->setToolTip(QStringLiteral("Check this value"));
    image->setVisible(false);
    return image;
}

}  // namespace Skorvan
