#include "platform/qt/skorvan_application.h"

#include "platform/qt/exception_boundary.h"

namespace Skorvan {

skorvan_application::skorvan_application(int& argc, char** argv) : QApplication(argc, argv) {}

bool skorvan_application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    run_guarded("event handler", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace Skorvan
