#pragma once

#include <QApplication>

#include <cstdlib>

namespace Skorvan::PlacementSurface::testing_support {

// The one application object of a Qt test, offscreen unless the environment says otherwise.
inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "placement_surface_qt_test";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace Skorvan::PlacementSurface::testing_support
