// Shows the print preview of a wiring report through the application's print manager and saves
// screenshots of it, as a user would see it, then closes it:
//
//     xvfb-run -s "-screen 0 1280x800x24" printing_preview_grab out_dir [rows]
//
// It writes preview_first_page.png (the preview as it opens) and preview_all_pages.png (the
// preview's overview of every page), and prints how long the preview took to show its first page.

#include "model/debug_log.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_manager.h"
#include "platform/qt/qt_print_preview_widget.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_test_host.h"
#include "printing/sample_wiring_rows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Skorvan;

namespace {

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

void save_screen(const QString& path)
{
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: printing_preview_grab out_dir [rows]\n");
        return 2;
    }
    const QString out_dir = QString::fromLocal8Bit(argv[1]);
    const int rows = argc > 2 ? std::stoi(argv[2]) : 100;

    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<DataModels::wiring_connection> host(log, views, testing::sample_wiring_rows(rows),
                                                                  "Summer gala | Lakeside park | Acme Events | 2024-07-01");
    qt_content_dialog_service dialogs(nullptr);
    qt_print_manager printing(dialogs, nullptr);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();

    // The first turn of the event loop that finds the preview shown comes after its first frame.
    QElapsedTimer opening;
    QTimer first_page;
    QObject::connect(&first_page, &QTimer::timeout, [&] {
        QDialog* dialog = open_preview();
        if (dialog != nullptr && dialog->isVisible()) {
            QCoreApplication::processEvents();
            std::printf("preview showed its first page after %lld ms\n", static_cast<long long>(opening.elapsed()));
            first_page.stop();
        }
    });
    first_page.start(0);

    int step = 0;
    QTimer shooter;
    QObject::connect(&shooter, &QTimer::timeout, [&] {
        QDialog* dialog = open_preview();
        if (dialog == nullptr) {
            return;
        }
        auto* preview = dialog->findChild<qt_print_preview_widget*>();
        switch (step++) {
        case 0:
            dialog->setGeometry(20, 10, 1240, 780);
            break;
        case 2:
            save_screen(out_dir + "/preview_first_page.png");
            if (preview != nullptr) {
                preview->set_view_mode(qt_print_preview_widget::view_mode::all_pages);
            }
            break;
        case 4:
            save_screen(out_dir + "/preview_all_pages.png");
            dialog->reject();
            break;
        default:
            break;
        }
    });
    shooter.start(500);
    opening.start();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    std::printf("pages %zu, completion %d\n", canvas.page_count(),
                host.completions.empty() ? -1 : static_cast<int>(host.completions.front()));
    return 0;
}
