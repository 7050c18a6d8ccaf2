/*
 * Sets up the Qt application and its termination signal handling, then launches the app and runs
 * the event loop.
 */
#include "platform/qt/skorvan_application.h"
#include "platform/qt/termination_signals.h"
#include "shell/qt/app.h"

#include <QIcon>

int main(int argc, char** argv)
{
    Skorvan::skorvan_application application(argc, argv);
    Skorvan::skorvan_application::setApplicationName(QStringLiteral("Skorvan"));
    Skorvan::skorvan_application::setDesktopFileName(QStringLiteral("skorvan"));
    Skorvan::skorvan_application::setWindowIcon(QIcon(QStringLiteral(":/skorvan/skorvan.svg")));

    Skorvan::quit_on_termination_signals();

    Skorvan::App app;
    app.OnLaunched();
    const int code = Skorvan::skorvan_application::exec();
    // A nonzero loop code wins; with 0 from exec and 3 from exit_code, the process ends with 3.
    return code != 0 ? code : app.exit_code();
}
