// The trajectory zones of a large show. Needs: the worked flight (75 mm, 60 m/s, 75 degrees, about
// 840 steps) under 40 us; the whole command over 20,000 cues at 50 positions (dialog, copying the
// cues, the flights, the drawing) under 0.5 s; the drawing of its 150 zones alone under 5 ms.

#include "design/script_page.h"
#include "design/trajectory.h"
#include "design/trajectory_dialog.h"
#include "model/colour.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "support/script_page_bench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

constexpr std::size_t show_cues = 20000;
constexpr std::size_t show_positions = 50;

void worked_flight(benchmark::State& state)
{
    const double cd = trajectory::drag_coefficient(75.0);
    for (auto _ : state) {
        auto flight = trajectory::trajectory_compute_radius(0.0, 60.0, 75.0, 0.2, 0.075, trajectory::air_density, cd,
                                                            0.0, trajectory::time_step);
        benchmark::DoNotOptimize(flight);
    }
}
BENCHMARK(worked_flight)->Unit(benchmark::kMicrosecond);

// A page with 50 positions, each marked on the site plan, and 20,000 cues of four shells at angles
// from 30 to 150 degrees spread over them.
struct large_show : testing::script_page_bench {
    large_show() : page(new_script())
    {
        bench_shells();
        for (std::size_t p = 0; p < show_positions; ++p) {
            positions.push_back(page.position_create("P" + std::to_string(p), "", 0, 0.0, script_page::new_position_colour(),
                                                     5.0, 5.0, true));
        }
        for (std::size_t i = 0; i < show_cues; ++i) {
            auto c = std::make_shared<DataModels::cue>();
            c->set_position(positions[i % show_positions]);
            c->set_material(shells[i % shells.size()]);
            c->set_angle(30.0 + static_cast<double>((i * 7) % 121));
            c->set_cue_time(static_cast<double>(i) * 0.05);
            page.script_cue_list().add(c);
        }
        ui.run_until_idle();
    }
    void bench_shells()
    {
        for (const double calibre : {50.0, 75.0, 100.0, 125.0}) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_description("Shell " + std::to_string(static_cast<int>(calibre)));
            m->set_burst_diameter(calibre / 3.0);
            m->set_muzzle_velocity(40.0 + calibre / 5.0);
            m->set_projectile_mass(calibre * 3.0);
            m->set_projectile_diameter(calibre);
            shells.push_back(m);
        }
    }
    void confirm_dialog()
    {
        logic_dialogs.script<trajectory_dialog>([](trajectory_dialog& d) {
            d.positions_grid_view_loaded();
            return logic_dialog_result::primary;
        });
        page.site_plan_trajectory_show_pressed();
    }

    script_page& page;
    std::vector<std::shared_ptr<DataModels::material_item>> shells;
    std::vector<std::shared_ptr<DataModels::position>> positions;
};

void zones_of_a_large_show(benchmark::State& state)
{
    large_show show;
    for (auto _ : state) {
        show.confirm_dialog();
        show.background.run_all();
        show.ui.run_until_idle();
    }
    state.counters["zones"] = static_cast<double>(show.page.site_plan_placement_items().size() - show_positions - 1);
}
BENCHMARK(zones_of_a_large_show)->Unit(benchmark::kMillisecond);

void drawing_the_zones_of_a_large_show(benchmark::State& state)
{
    large_show show;
    for (auto _ : state) {
        state.PauseTiming();
        show.confirm_dialog();
        show.background.run_all();
        state.ResumeTiming();
        show.ui.run_until_idle();
    }
}
// The flights between the timed drawings take long, so a fixed count of drawings.
BENCHMARK(drawing_the_zones_of_a_large_show)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace Skorvan
