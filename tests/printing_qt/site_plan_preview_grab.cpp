// Shows the print preview of the site plan through the application's print manager and saves a
// screenshot of it, as a user would see it, then closes it:
//
//     xvfb-run -s "-screen 0 1280x800x24" printing_site_plan_grab out_dir
//
// It writes site_plan_preview.png.

#include "model/debug_log.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_manager.h"
#include "platform/qt/qt_print_preview_widget.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/site_plan_test_host.h"
#include "printing_qt/site_plan_print_scene.h"
#include "support/temporary_folder.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace Skorvan;

namespace {

// Finds the preview by object name among the visible top-level windows. Gives nullptr before the
// dialog opens and after it closes, which the timer takes as nothing to do yet.
QDialog* open_preview()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->objectName() == "print_preview_dialog" && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, because Qt removes the arguments it recognises from
    // argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: printing_site_plan_grab out_dir\n");
        return 2;
    }
    const QString out_dir = QString::fromLocal8Bit(argv[1]);

    testing::temporary_folder folder;
    testing::site_plan_print_scene plan(folder.path());
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::site_plan_test_host host(log, views, plan.screen.surface, plan.items, plan.sources, plan.print_pictures,
                                      "Summer gala | Lakeside park | Acme Events | 2024-07-01");
    qt_content_dialog_service dialogs(nullptr);
    qt_print_manager printing(dialogs, nullptr);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();

    // Counts only the ticks that find the preview open, so a slow start does not use up steps.
    int step = 0;
    QTimer shooter;
    // There is no app.exec() here: the timer can fire only inside an event loop run by
    // show_print_ui, so it must be connected and started before that call.
    QObject::connect(&shooter, &QTimer::timeout, [&] {
        QDialog* dialog = open_preview();
        if (dialog == nullptr) {
            return;
        }
        switch (step++) {
        // The first tick sizes the dialog, the second does nothing, and the third takes the
        // picture, which leaves about a second for layout and painting.
        case 0:
            dialog->setGeometry(20, 10, 1240, 780);
            break;
        case 2:
            // Window 0 means the whole screen, so the shot shows the dialog as it stands there.
            if (!QGuiApplication::primaryScreen()->grabWindow(0).save(out_dir + "/site_plan_preview.png")) {
                std::fprintf(stderr, "cannot write the screenshot\n");
            }
            // Closing the dialog ends the preview, so that show_print_ui can return and main can
            // finish.
            dialog->reject();
            break;
        default:
            break;
        }
    });
    shooter.start(500);
    helper.show_print_ui("Skorvan Site Plan", PRINT_ID_SITE_PLAN, [] {});
    // A completion of -1 means that the host was told of none.
    std::printf("pages %zu, completion %d\n", canvas.page_count(),
                host.completions.empty() ? -1 : static_cast<int>(host.completions.front()));
    return 0;
}
