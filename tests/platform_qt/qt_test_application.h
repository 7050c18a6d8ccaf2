#pragma once

// The one application object of a Qt test executable, made on first use and kept for the whole
// run (tests run with QT_QPA_PLATFORM=offscreen).

#include "platform/qt/skorvan_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

namespace Skorvan::testing {

inline QApplication& qt_test_application()
{
    static int argc = 1;
    static char name[] = "skorvan_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new skorvan_application(argc, argv);
    return *app;
}

// Delivers everything posted so far, including deferred deletes.
inline void process_posted_events()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace Skorvan::testing
