// A script page's site plan as a user would see it while adding a text, for looking at under
// xvfb-run: a background picture, the grid, three position markers and a text holding a merge
// tag; then the text dialog open with its tag list shown. The screen is written with ImageMagick
// twice: "<out>-plan.png" before the dialog opens, <out> with it.
//
//     xvfb-run -a -s "-screen 0 1280x800x24" build/release/tests/design_qt/skorvan_site_plan_look out.png

#include "design/qt/script_page_view.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/qt/qt_site_plan_dialog_views.h"
#include "platform/qt/qt_logic_dialog_service.h"
#include "platform/qt/qt_picture_reader.h"
#include "platform/qt/skorvan_application.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace Skorvan;

// Sets up a script page on mostly fake services, shows it in a real window, fills its site plan
// and captures the screen before and after opening the text dialog. The order in main matters:
// application, services, page and view come first, then the plan's contents, then the dialog.
// Between the stages settle lets queued work and Qt events run, so that a capture shows what the
// stage before it asked for. The event class just discards the page's close and title notices.
class no_script_events final : public script_events {
public:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// Two queues have to turn here, the fakes' own and Qt's, and work in one may post to the other, so
// they alternate. The loop ends by the clock and not when both are idle, which leaves time for
// work that arrives late.
void settle(testing::script_page_fakes& fakes, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        fakes.ui.run_until_idle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// A field with a path and a pond, as an aerial photograph of a site might show.
std::filesystem::path site_picture(const std::filesystem::path& folder)
{
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(QColor(170, 200, 140));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 190, 150));
    painter.drawRect(0, 360, 800, 60);
    painter.setBrush(QColor(120, 160, 210));
    painter.drawEllipse(500, 80, 220, 160);
    // The painter is still in scope, so it is ended by hand to finish with the picture before it
    // is saved.
    painter.end();
    const auto file = folder / "site.png";
    picture.save(QString::fromStdString(file.string()));
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 without an output name, 1 when the final capture fails and 0 otherwise.
    if (argc < 2) {
        std::cerr << "usage: skorvan_site_plan_look <out.png>\n";
        return 2;
    }
    // Declared first and so destroyed last, after the services, page and view made below.
    skorvan_application app(argc, argv);
    testing::script_page_fakes fakes;
    testing::temporary_folder folder;
    no_script_events events;
    qt_logic_dialog_service dialogs(nullptr);
    register_site_plan_dialog_views(dialogs);
    qt_picture_reader pictures(fakes.ui);
    // Logic dialogs and picture reading use the Qt implementations, because their results are to
    // be seen on the screen; message dialogs, pickers, clocks and the background queue stay fake.
    const script_page_services services{page_services{fakes.ui, fakes.dialogs, fakes.pickers, dialogs, &fakes.printing},
                                        fakes.monotonic,
                                        fakes.background,
                                        fakes.random,
                                        nullptr,
                                        &pictures,
                                        nullptr,
                                        nullptr,
                                        installed_font_families()};
    auto page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                              fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                              services);
    auto view = std::make_unique<script_page_view>(page, fakes.log);
    // The page gets a plain pointer while the unique_ptr keeps ownership of the view.
    page->attach_view(view.get());
    view->setWindowTitle(QStringLiteral("Skorvan"));
    view->resize(1280, 800);
    view->move(0, 0);
    view->show();
    auto* pivot = qobject_cast<QTabWidget*>(view->element("script_pivot"));
    // The tab is found by its visible title. If there is no tab widget or no such title, the tab
    // already showing stays in front.
    for (int i = 0; pivot != nullptr && i < pivot->count(); ++i) {
        if (pivot->tabText(i) == QStringLiteral("Site plan")) {
            pivot->setCurrentIndex(i);
        }
    }
    settle(fakes, 300);

    page->site_plan_background_image_add(site_picture(folder.path()), 0, 0, 500, 500);
    // Places on the plan, chosen to lie within the 500 by 500 area the picture covers.
    const double places[3][2] = {{120, 180}, {250, 160}, {380, 200}};
    const char* names[3] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto p = page->position_create(names[i], "Barge", 0, 0.0, script_page::new_position_colour(), 25.0, 25.0, true);
        // The marker is a separate item found through its position. The result is dereferenced at
        // once, so this relies on position_create having placed the marker already.
        page->position_placement_item_find(p)->set_position(places[i][0], places[i][1]);
    }
    page->site_plan_text_add(40, 40, 200, 30, {}, PlacementSurface::placement_item_z_order::dynamic, true, "Arial", 14,
                             {0, 0, 0, 255}, 700, 0, 0, 1, 2, "Firing line: [[Barge_FA_LIST:, ]]");
    settle(fakes, 500);

    const std::string out = argv[1];
    // Cuts at the last dot, so "out.png" gives "out-plan.png"; a name without a dot is kept whole
    // and gets the ending added.
    const std::string plan_only = out.substr(0, out.rfind('.')) + "-plan.png";
    // This captures the whole X screen, not just the window, which is why the view was moved to 0,
    // 0 and sized to fill the screen. A failure here is reported but does not stop the run or
    // change the exit code.
    if (std::system(("import -window root '" + plan_only + "'").c_str()) != 0) {
        std::cerr << "could not write " << plan_only << "\n";
    }
    // The call returns with the dialog left to the event loop, so settle has to run before the
    // open dialog is looked up.
    page->site_plan_add_text_pressed();
    settle(fakes, 500);
    if (auto* open = dialogs.open_dialog()) {
        // The button is found by its object name, and checking it shows the tag list for the
        // second picture.
        if (auto* tags = open->findChild<QAbstractButton*>(QStringLiteral("add_tag_button"))) {
            tags->setChecked(true);
        }
    }
    settle(fakes, 800);

    const std::string command = "import -window root '" + std::string(argv[1]) + "'";
    const int written = std::system(command.c_str());
    // The view goes first, while the page, services and application it was built on still exist.
    view.reset();
    return written == 0 ? 0 : 1;
}
