#pragma once

// The activity lamp images, compiled in as Qt resources under the names the link meter gives
// (comms_quality::comms_lamp_grey_image and its red and green siblings), so any page shows them
// by that name.

#include <QPixmap>
#include <QString>

#include <string_view>

namespace Skorvan {

// ":/Assets/grey_200_200.png" for "Assets/grey_200_200.png".
QString comms_lamp_resource(std::string_view image);
// The lamp scaled to `size` pixels square; a null pixmap for a name that is not a lamp.
QPixmap comms_lamp_pixmap(std::string_view image, int size);

}  // namespace Skorvan
