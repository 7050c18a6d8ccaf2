/*
 * Maps a lamp image's name to its Qt resource path and loads the picture from there at the wanted
 * size.
 */
#include "platform/qt/comms_lamp.h"

#include <QFile>

namespace Skorvan {

QString comms_lamp_resource(std::string_view image)
{
    return QStringLiteral(":/") + QString::fromUtf8(image.data(), static_cast<qsizetype>(image.size()));
}

QPixmap comms_lamp_pixmap(std::string_view image, int size)
{
    QPixmap lamp(comms_lamp_resource(image));
    // Scaling a null pixmap makes Qt print a warning, so an unknown name returns early.
    if (lamp.isNull()) {
        return lamp;
    }
    return lamp.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace Skorvan
