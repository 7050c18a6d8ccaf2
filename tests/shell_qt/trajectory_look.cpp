// Opens the application with a new script whose three positions fire shells, for looking at the
// trajectory zones and the sequence visualiser under a virtual display:
//   trajectory_look zones        the site plan with the zones around the three positions
//   trajectory_look dialog       the trajectory dialog over them, a bad variance marked
//   trajectory_look visualiser   the visualiser of a sequence over them, playing
// It stays up for a few seconds so a screenshot can be taken, then quits.

#include "design/qt/script_page_view.h"
#include "design/script_page.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "platform/qt/skorvan_application.h"
#include "shell/qt/app.h"
#include "shell/qt/main_page_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Skorvan;

// Searches the whole tree below `parent` and gives null when no widget has both this type and this
// object name. Callers use the result unchecked, so the names passed here must stay in step with
// those set in the views.
template <class Widget>
Widget* child(QWidget& parent, const char* name)
{
    return parent.findChild<Widget*>(QString::fromUtf8(name));
}

// Keeps the interface alive while main() runs its steps, since exec() starts only at the end.
// Without it, timers, layout and painting triggered by one step would not be handled before the
// next. A slow event handler can make it run past the requested time.
void pump(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Derives plausible flight data from the calibre alone, so that shells differ visibly: 75 gives a
// burst diameter of 30, a muzzle velocity of 60 and a mass of 202.5.
std::shared_ptr<DataModels::material_item> shell(const char* description, double calibre, std::uint32_t colour)
{
    auto m = std::make_shared<DataModels::material_item>();
    m->set_description(description);
    m->set_burst_diameter(calibre * 0.4);
    m->set_muzzle_velocity(30.0 + calibre * 0.4);
    m->set_projectile_mass(calibre * 2.7);
    m->set_projectile_diameter(calibre);
    m->set_duration(2.0);
    m->set_lift_time(0.4);
    m->set_predominant_colours({colour, 0xFFFFFFFFU});
    return m;
}

// Finds a visible dialog by a widget it contains rather than by its own name. Only dialogs that
// have a parent are found, because the search looks at the descendants of each top-level widget.
// Null means none is open, and callers then skip their dialog steps.
QDialog* open_dialog_with(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (auto* dialog : top->findChildren<QDialog*>()) {
            if (dialog->isVisible() && dialog->findChild<QWidget*>(QString::fromUtf8(name))) {
                return dialog;
            }
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without an argument the mode is "zones"; a word other than "zones" or "dialog" ends up in
    // the visualiser branch.
    const std::string mode = argc > 1 ? argv[1] : "zones";
    const auto data = std::filesystem::temp_directory_path() / "skorvan_trajectory_look";
    // The folder and the variable must be ready before the application objects below are built, so
    // that code reading the variable at start-up finds this folder. Files left by an earlier run
    // are not cleared.
    std::filesystem::create_directories(data);
    ::setenv("SKORVAN_DATA_DIR", data.c_str(), 1);
    // Qt needs its application object before the first widget exists. Declared before `app`, it is
    // also destroyed after it.
    skorvan_application qt(argc, argv);
    App app;
    app.OnLaunched();
    pump(300);
    QWidget& window = *app.view();
    window.resize(1280, 800);
    auto* top = child<QListWidget>(window, "nav_view");
    // The list must hold an entry with exactly this text, as front() needs a non-empty result.
    top->setCurrentItem(top->findItems(QStringLiteral("Design"), Qt::MatchExactly).front());
    child<QPushButton>(window, "new_script")->click();
    pump(200);
    auto* view = child<script_page_view>(window, "script_page");
    script_page& page = view->page();

    const std::vector<std::shared_ptr<DataModels::material_item>> shells{
        shell("Red peony", 75.0, 0xFFE02020U), shell("Gold willow", 100.0, 0xFFE0B020U),
        shell("Blue comet", 50.0, 0xFF2060E0U)};
    std::vector<std::shared_ptr<DataModels::position>> positions;
    const double places[3][2] = {{120.0, 260.0}, {250.0, 300.0}, {380.0, 240.0}};
    for (int i = 0; i < 3; ++i) {
        auto p = page.position_create("P" + std::to_string(i + 1), "", 0, i == 1 ? 5.0 : 0.0,
                                      script_page::new_position_colour(), 12.0, 12.0, true);
        // The position joins the list below even if no marker is found; it is then just not placed
        // on the plan.
        if (auto marker = page.position_placement_item_find(p)) {
            marker->activate(places[i][0], places[i][1], 12.0, 12.0, true, p, script_page::new_position_colour(), true);
        }
        positions.push_back(p);
    }

    if (mode == "zones" || mode == "dialog") {
        for (int i = 0; i < 30; ++i) {
            auto c = std::make_shared<DataModels::cue>();
            // The position changes with every cue and the shell with every third, so cues 0 to 8
            // cover all nine pairs. Angles stay within 60 to 120 and times run from 10 to 24.5.
            // Cue 4, for example, gets P2, the gold willow, angle 88 and time 12.
            c->set_position(positions[static_cast<std::size_t>(i % 3)]);
            c->set_material(shells[static_cast<std::size_t>((i / 3) % 3)]);
            c->set_angle(60.0 + (i * 7) % 61);
            c->set_cue_time(10.0 + i * 0.5);
            page.script_cue_list().add(c);
        }
        child<QTabWidget>(window, "script_pivot")->setCurrentIndex(1);
        pump(200);
        child<QPushButton>(window, "site_plan_trajectory_show")->click();
        pump(200);
        // The button's click has to return while the dialog is still open, since it is looked up
        // and operated from here.
        if (QDialog* dialog = open_dialog_with("positions_grid_view")) {
            if (mode == "dialog") {
                dialog->move(420, 200);
                auto* variance = child<QLineEdit>(*dialog, "variance_text_box");
                variance->setText(QStringLiteral("8.5"));
                // setText() emits textChanged but not textEdited, which Qt reserves for typing, so
                // the signal is sent by hand to make the change count as the user's.
                Q_EMIT variance->textEdited(variance->text());
            }
            child<QPushButton>(*dialog, "primary_button")->click();
        }
        pump(1500);
    } else {
        // This sequence goes straight to the visualiser and is not added to the script here.
        auto s = std::make_shared<DataModels::sequence>(page.firing_pulse());
        s->set_sequence_number(5);
        for (const auto& p : positions) {
            s->positions().add(p);
        }
        for (const auto& m : shells) {
            s->sequence_material_items().add(m);
        }
        s->set_positions_time_step_accel(1.0);
        s->set_position_time_step_accel(1.0);
        s->set_positions_material_count(3);
        s->set_positions_material_step(1);
        s->set_position_step_count(3);
        s->set_position_material_duplicate(1);
        s->set_position_angle_step(20.0);
        s->set_position_angle_step_accel(1.0);
        s->set_position_time_step(0.2);
        s->set_positions_step_count(24);
        s->set_positions_time_step(0.5);
        s->set_positions_initial_time(3.0);
        s->set_positions_initial_angle(70.0);
        (void)page.sequence_visualiser_show(s);
        // The result of the call above is dropped rather than waited for, because the dialog must
        // stay open for the steps below.
        pump(200);
        if (QDialog* dialog = open_dialog_with("visualise_canvas")) {
            dialog->move(240, 120);
            child<QPushButton>(*dialog, "primary_button")->click();
        }
        pump(1800);
    }
    // Counted from here, after the pumps above, which already took 2.4 seconds or more.
    QTimer::singleShot(6000, &qt, &QApplication::quit);
    return QApplication::exec();
}
