// The picking timer's rebuild over a large show: 20,000 cues of 500 materials at 50 positions
// (each material needing mortars, at five angles), rebuilt into the pick list, the mortar list,
// the total price and the classification weights, with the page's grids' views listening. Needs:
// a rebuild under 25 ms.

#include "design/script_page.h"
#include "design/script_picking_rules.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "support/script_page_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;
using DataModels::material_item;
using DataModels::position;

constexpr std::size_t show_cues = 20000;
constexpr std::size_t show_materials = 500;
constexpr std::size_t show_positions = 50;

std::vector<std::shared_ptr<cue>> make_show()
{
    std::vector<std::shared_ptr<material_item>> materials;
    for (std::size_t i = 0; i < show_materials; ++i) {
        auto made = std::make_shared<material_item>();
        made->set_guid("00000000-0000-4000-8000-" + std::to_string(100000000000 + i));
        made->set_part_number("PN-" + std::to_string(i));
        made->set_classification(i % 3 == 0 ? "1.3G" : "1.4G");
        made->set_unit_price(1.5);
        made->set_gross_weight(0.8);
        made->set_net_explosive_weight(0.2);
        made->set_calibre(static_cast<double>(50 + 25 * (i % 4)));
        made->set_mortar_count(1 + static_cast<std::int32_t>(i % 2));
        materials.push_back(made);
    }
    std::vector<std::shared_ptr<position>> positions;
    for (std::size_t i = 0; i < show_positions; ++i) {
        auto made = std::make_shared<position>();
        made->set_position_name("Position " + std::to_string(i));
        positions.push_back(made);
    }
    std::vector<std::shared_ptr<cue>> cues;
    for (std::size_t i = 0; i < show_cues; ++i) {
        auto made = std::make_shared<cue>();
        made->set_material(materials[(i * 7919U) % show_materials]);
        made->set_position(positions[i % show_positions]);
        made->set_angle(60.0 + 15.0 * static_cast<double>((i / 7) % 5));
        made->set_cue_time(static_cast<double>(i) * 0.05);
        cues.push_back(made);
    }
    return cues;
}

// The page's whole tick, run by its timer, views and weights included.
void page_pick_rebuild(benchmark::State& state)
{
    testing::script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    {
        auto quiet = page.script_cue_list_view().defer_refresh();
        for (auto& made : make_show()) {
            page.script_cue_list().add(std::move(made));
        }
    }
    bench.ui.advance(script_page::picking_update_interval);
    for (auto _ : state) {
        state.PauseTiming();
        page.mortar_descriptive_angles_check_change(false);  // restarts the timer
        state.ResumeTiming();
        bench.ui.advance(script_page::picking_update_interval);
    }
    state.counters["pick_rows"] = static_cast<double>(page.pick_list().size());
    state.counters["mortar_rows"] = static_cast<double>(page.mortar_pick_list().size());
}
BENCHMARK(page_pick_rebuild)->Unit(benchmark::kMillisecond);

// The tables alone, built aside from the cues.
void pick_lists_build_alone(benchmark::State& state)
{
    const auto cues = make_show();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pick_lists_build(cues, false));
    }
}
BENCHMARK(pick_lists_build_alone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
