// Shows a script page's wiring tab after a wire-up, then the wiring report's print preview over it,
// through the application's print manager, and saves a screenshot of each:
//
//     xvfb-run -s "-screen 0 1280x800x24" script_page_wiring_grab out_dir
//
// It writes wiring_tab.png and wiring_report_preview.png.
#include "design_qt/script_page_print_rig.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/qt_print_manager.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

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
    QCoreApplication::processEvents();
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

// Shows the tab of this text in every tab widget of the page that has one.
void show_tab(QWidget& page, const QString& text)
{
    for (auto* tabs : page.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text) {
                tabs->setCurrentIndex(i);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: script_page_wiring_grab out_dir\n");
        return 2;
    }
    const QString out_dir = QString::fromLocal8Bit(argv[1]);
    qt_content_dialog_service dialogs(nullptr);
    qt_print_manager printing(dialogs, nullptr);
    testing::script_page_print_rig rig(printing);
    rig.view->setWindowTitle(QStringLiteral("Skorvan"));
    rig.view->setGeometry(0, 0, 1280, 800);
    rig.view->show();
    rig.add_cues(40, 6);
    rig.view->set_text("location_text_block", "Lakeside");
    rig.press("wire_up_cues_button");
    show_tab(*rig.view, QStringLiteral("Wiring and reports"));
    show_tab(*rig.view, QStringLiteral("Wiring"));
    rig.view->set_selected_rows("wiring_connections_data_grid", {0, 1, 2});
    save_screen(out_dir + "/wiring_tab.png");

    int step = 0;
    QTimer shooter;
    QObject::connect(&shooter, &QTimer::timeout, [&] {
        QDialog* dialog = open_preview();
        if (dialog == nullptr) {
            return;
        }
        switch (step++) {
        case 0:
            dialog->setGeometry(560, 60, 700, 720);
            break;
        case 2:
            save_screen(out_dir + "/wiring_report_preview.png");
            dialog->reject();
            break;
        default:
            break;
        }
    });
    shooter.start(500);
    rig.press("wiring_report_button");
    std::printf("wiring rows %d, firing units %d\n", rig.grid_rows("wiring_connections_data_grid"),
                rig.grid_rows("firing_units_data_grid"));
    return 0;
}
