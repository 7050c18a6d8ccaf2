// A script page shown as a user would leave it, for looking at the timeline under xvfb-run:
// three sequences, a pause point and a show track on the timeline in cue view, the preview paused
// mid-show, the coverage strip under it. The page runs on its fakes (a manual clock), so the
// picture is the same every time; at the end the whole screen is written with ImageMagick.
//
//     xvfb-run -a -s "-screen 0 1280x800x24" build/release/tests/design_qt/skorvan_timeline_look out.png [reopened.png]
//
// With a second file the show is then saved, its page closed and the file opened into a new page,
// which is photographed on its Design tab (<reopened.png>) and its Site plan tab
// (<reopened>-site.png).

#include "design/qt/script_page_view.h"
#include "model/material_item.h"
#include "model/position.h"
#include "platform/qt/skorvan_application.h"
#include "support/audio_test_files.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include "model/script_utils.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/position_placement_item.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Skorvan;

class no_script_events final : public script_events {
public:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

void settle(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// A tone whose loudness swells and falls, so the waveform shows a shape.
std::filesystem::path show_track(const std::filesystem::path& folder, double seconds)
{
    const int rate = 8000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = 0.25 + 0.7 * std::abs(std::sin(t / 7.0)) * (0.6 + 0.4 * std::sin(t / 1.3));
        samples[i] = static_cast<std::int16_t>(envelope * 30000.0 * std::sin(t * 2.0 * 3.14159265 * 220.0));
    }
    const auto file = folder / "show.wav";
    testing::write_pcm16_wav(file, rate, 1, samples);
    return file;
}

bool screenshot(const std::string& file)
{
    return std::system(("import -window root '" + file + "'").c_str()) == 0;
}

void show_tab(script_page_view& view, const QString& text)
{
    auto* pivot = qobject_cast<QTabWidget*>(view.element("script_pivot"));
    for (int i = 0; pivot != nullptr && i < pivot->count(); ++i) {
        if (pivot->tabText(i) == text) {
            pivot->setCurrentIndex(i);
        }
    }
}

// Saves the page's show, closes the page and opens the file into a new page, as the scripts list
// would, then photographs its Design and Site plan tabs.
bool reopen_and_look(testing::script_page_fakes& fakes, script_events& events, std::shared_ptr<script_page>& page,
                     std::unique_ptr<script_page_view>& view, const std::filesystem::path& folder, const std::string& out)
{
    view->set_text("script_title_text_block", "Harbour 513");
    view->set_text("client_text_block", "Port authority");
    view->set_text("location_text_block", "North quay");
    view->set_text("show_date_picker", "2026-12-31");
    view->set_text("show_time_picker", "21:30:45");
    // The markers were made in one corner: spread them along a firing line first.
    double left = 120.0;
    for (const auto& p : page->positions_list()) {
        if (auto marker = page->position_placement_item_find(p)) {
            marker->set_position(left, 200.0);
        }
        left += 130.0;
    }
    page->site_plan_rectangle_add(100, 180, 300, 60, "Firing line", PlacementSurface::placement_item_z_order::dynamic,
                                  true, 2.0, 0, 0, 0, 0, {200, 60, 0, 255}, {255, 200, 0, 60});
    const auto file = folder / "Harbour 513.sks";
    fakes.pickers.script_save(file);
    page->save_script_pressed();
    fakes.background.run_all();
    fakes.ui.run_until_idle();
    page->destroy();
    view.reset();
    page.reset();
    auto stored = DataModels::script_utils::load_script_file(file);
    if (!stored) {
        std::cerr << "the saved show did not read back\n";
        return false;
    }
    page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups, fakes.material,
                                         fakes.app_settings, std::move(stored), fakes.clipboard, fakes.services);
    view = std::make_unique<script_page_view>(page, fakes.log);
    page->attach_view(view.get());
    view->setWindowTitle(QStringLiteral("Skorvan"));
    view->resize(1280, 800);
    view->move(0, 0);
    view->show();
    for (int i = 0; i < 20; ++i) {
        fakes.ui.run_until_idle();
        fakes.background.run_all();
        settle(50);
    }
    page->timeline_view_all_pressed();
    settle(800);
    const bool design = screenshot(out);
    show_tab(*view, QStringLiteral("Site plan"));
    settle(800);
    return screenshot(out.substr(0, out.rfind('.')) + "-site.png") && design;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: skorvan_timeline_look <out.png> [reopened.png]\n";
        return 2;
    }
    skorvan_application app(argc, argv);
    testing::script_page_fakes fakes;
    testing::temporary_folder folder;
    no_script_events events;
    auto page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                              fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                              fakes.services);
    auto view = std::make_unique<script_page_view>(page, fakes.log);
    page->attach_view(view.get());
    view->setWindowTitle(QStringLiteral("Skorvan"));
    view->resize(1280, 800);
    view->move(0, 0);
    view->show();
    settle(300);

    for (const char* name : {"Left", "Centre", "Right"}) {
        page->sequence_positions_list().add(
            page->position_create(name, "", 0, 0.0, script_page::new_position_colour(), 10.0, 10.0, true));
    }
    auto comet = std::make_shared<DataModels::material_item>();
    comet->set_guid("comet");
    comet->set_part_number("C-30");
    comet->set_description("Red comet");
    comet->set_duration(2.5);
    comet->set_lift_time(0.5);
    fakes.material.material_items.add(comet);
    page->sequence_materials_list().add(comet);

    // Three loops over the three positions, then a pause point between the second and the third.
    const auto apply_loop = [&](int number, double start, int steps, double step) {
        const std::map<std::string, std::string> boxes{
            {"sequence_number_textbox", std::to_string(number)},
            {"sequence_positions_steps_textbox", std::to_string(steps)},
            {"sequence_positions_initial_angle_textbox", "70"},
            {"sequence_positions_angle_step_textbox", "10"},
            {"sequence_positions_angle_step_accel_textbox", "1"},
            {"sequence_positions_initial_time_textbox", std::to_string(start)},
            {"sequence_positions_time_step_textbox", std::to_string(step)},
            {"sequence_positions_time_step_accel_textbox", "1"},
            {"sequence_positions_material_offset_textbox", "0"},
            {"sequence_positions_material_step_textbox", "0"},
            {"sequence_positions_material_count_textbox", "1"},
            {"sequence_position_steps_textbox", "3"},
            {"sequence_position_angle_step_textbox", "0"},
            {"sequence_position_angle_step_accel_textbox", "1"},
            {"sequence_position_time_step_textbox", "0.5"},
            {"sequence_position_time_step_accel_textbox", "1"},
            {"sequence_position_material_duplicate_textbox", "1"},
        };
        for (const auto& [box, text] : boxes) {
            view->set_text(box, text);
        }
        view->set_checked("sequence_positions_function_loop", true);
        page->sequence_apply_pressed();
    };
    apply_loop(1, 5.0, 4, 1.5);
    apply_loop(2, 22.0, 6, 0.8);
    apply_loop(3, 48.0, 3, 3.0);
    view->set_text("sequence_number_textbox", "4");
    view->set_text("sequence_positions_pause_point_time_textbox", "40");
    view->set_checked("sequence_positions_function_pause_point", true);
    page->sequence_apply_pressed();

    auto loading = page->load_audio(show_track(folder.path(), 62.0), 2.0, 0.0);
    fakes.background.run_all();
    fakes.ui.run_until_idle();
    if (!loading.ready() || loading.wait() != 0) {
        std::cerr << "the show track did not load\n";
    }

    view->set_checked("timeline_view_as_toggle_button", true);
    page->timeline_view_as_toggle_button_pressed();
    page->timeline_view_all_pressed();
    page->timeline_play_button_pressed();
    for (int i = 0; i < 263; ++i) {  // 26.3 s of preview
        fakes.monotonic.advance(std::chrono::milliseconds(100));
        fakes.ui.advance(std::chrono::milliseconds(100));
    }
    page->timeline_pause_button_pressed();
    settle(800);

    bool written = screenshot(argv[1]);
    page->timeline_stop_button_pressed();
    if (argc > 2) {
        written = reopen_and_look(fakes, events, page, view, folder.path(), argv[2]) && written;
    }
    view.reset();
    return written ? 0 : 1;
}
