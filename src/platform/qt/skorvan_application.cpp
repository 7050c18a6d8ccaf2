#include "platform/qt/skorvan_application.h"

#include "platform/qt/exception_boundary.h"

namespace Skorvan {

skorvan_application::skorvan_application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt picks its media backend when media is first used. The FFmpeg one plays with the libraries
    // the application already needs; the GStreamer one needs plugin packages and crashes creating a
    // player without them. A backend chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    }
}

bool skorvan_application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    run_guarded("event handler", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace Skorvan
