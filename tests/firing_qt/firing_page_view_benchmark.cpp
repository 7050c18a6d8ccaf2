// The firing page's widgets at full size, offscreen: 256 firing units with their test and
// pin-board tiles and a 4096-cue show. Installing the show (time line, active list, every tile
// shown afresh) should take well under a second, and the display work of one tick of the running
// show, on average over the whole show, well under 10 ms.

#include "firing_qt/firing_page_view_bench.h"

#include <benchmark/benchmark.h>

#include <QPushButton>

#include <cstdlib>

namespace Skorvan {
namespace {

using testing::firing_page_view_bench;

constexpr std::uint16_t units = 256;
constexpr std::int32_t cues_per_unit = 16;
constexpr double first_cue_time = 5.0;
constexpr double cue_spacing = 0.1;
constexpr double cue_duration = 3.0;
// Ticks of 100 ms from the start of the show until its last cue has burnt out.
constexpr int show_ticks = static_cast<int>((first_cue_time + units * cues_per_unit * cue_spacing + cue_duration) * 10) + 10;

std::shared_ptr<DataModels::fire_file> full_show()
{
    auto show = std::make_shared<DataModels::fire_file>();
    show->firing_pulse = 0.05;
    show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (std::int32_t i = 0; i < units * cues_per_unit; ++i) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_firing_address(static_cast<std::uint16_t>(i % units));
        content->set_cue((i / units) % cues_per_unit);
        content->cue_time = first_cue_time + i * cue_spacing;
        content->material_lift_time = 2.0;
        content->material_duration = cue_duration;
        content->material_description = "Peony";
        show->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return show;
}

std::unique_ptr<firing_page_view_bench> bench_with_units()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto bench = std::make_unique<firing_page_view_bench>();
    for (std::uint16_t address = 0; address < units; ++address) {
        auto unit = std::make_shared<testing::scripted_firing_unit>(address, address);
        unit->set_arm_lock_state(true);
        unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_DISARMED));
        bench->firing_units.add(unit);
    }
    bench->ui.run_until_idle();
    return bench;
}

void install_full_show_with_256_units_tiles(benchmark::State& state)
{
    auto bench = bench_with_units();
    for (auto _ : state) {
        bench->page().firing_file_install(full_show());
        bench->ui.run_until_idle();
        testing::process_posted_events();
    }
}
BENCHMARK(install_full_show_with_256_units_tiles)->Unit(benchmark::kMillisecond);

void one_tick_of_display_work_while_the_show_runs(benchmark::State& state)
{
    auto bench = bench_with_units();
    bench->page().firing_file_install(full_show());
    bench->interface_units.add(std::make_shared<testing::scripted_interface_unit>("BRANNOCK", true));
    bench->child<QPushButton>("arm_button_enable_toggle")->click();
    bench->child<QPushButton>("arm_disarm_button")->click();
    bench->ui.run_until_idle();
    while (QDialog* dialog = bench->view->page_dialogs().open_dialog()) {
        dialog->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
        bench->ui.run_until_idle();
    }
    // The computer clock, dated far ahead, so the show starts when its button is pressed.
    script_arm_setup setup;
    setup.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));
    bench->script_setup = setup;
    bench->child<QPushButton>("script_arm_disarm_enable_toggle")->click();
    bench->child<QPushButton>("script_arm_disarm_button")->click();
    bench->ui.run_until_idle();
    bench->child<QPushButton>("script_pause_resume_button")->click();  // the show clock runs
    bench->ui.run_until_idle();
    if (!bench->page().script_armed()) {
        state.SkipWithError("the show is not running");
        return;
    }
    // Each iteration is one tick 100 ms further into the show, so the run covers the whole show,
    // every cue coming up, burning and leaving the active list.
    const std::size_t rows_at_start = bench->page().active_firing_view_data_list().size();
    for (auto _ : state) {
        bench->monotonic.advance(std::chrono::milliseconds(100));
        bench->page().tx_timer_handler();
        bench->ui.run_until_idle();
        testing::process_posted_events();
    }
    if (rows_at_start == 0 || !bench->page().active_firing_view_data_list().empty()) {
        state.SkipWithError("the show did not run through its cues");
    }
}
BENCHMARK(one_tick_of_display_work_while_the_show_runs)->Unit(benchmark::kMillisecond)->Iterations(show_ticks);

}  // namespace
}  // namespace Skorvan
