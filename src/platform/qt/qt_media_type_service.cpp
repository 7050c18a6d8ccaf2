/*
 * Names the content type of a file's leading bytes by asking Qt's MIME database, which gets them
 * as a QByteArray copy.
 */
#include "platform/qt/qt_media_type_service.h"

#include <QByteArray>
#include <QMimeDatabase>
#include <QMimeType>

namespace Skorvan {

std::string qt_media_type_service::content_type_of(std::span<const std::uint8_t> head)
{
    const QByteArray data(reinterpret_cast<const char*>(head.data()), static_cast<qsizetype>(head.size()));
    return QMimeDatabase().mimeTypeForData(data).name().toStdString();
}

}  // namespace Skorvan
