// Reopening a large show: a wired script of 400 sequences of 50 cues (20,000 cues, 4,050 of them
// wired) over 50 positions and 100 materials, read from its file and restored into a new page,
// the pick lists rebuilt after it. The whole must stay under 1 s; the two benchmarks split it into reading the
// file and restoring the page.

#include "design/script_page.h"
#include "model/material_item.h"
#include "model/script_utils.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::script;

constexpr int show_sequences = 400;
constexpr int show_positions = 50;
constexpr int show_materials = 100;
constexpr int positions_per_sequence = 5;
constexpr int materials_per_sequence = 4;
constexpr int cues_per_sequence = 50;

// 10 positions steps of 5 position steps: 50 cues, each in a row of its own.
DataModels::script_sequence stored_sequence(int number)
{
    DataModels::script_sequence s;
    s.sequence_number = number;
    for (int k = 0; k < positions_per_sequence; ++k) {
        s.position_names.push_back("Position " + std::to_string((number + k * 7) % show_positions));
    }
    for (int k = 0; k < materials_per_sequence; ++k) {
        s.material_guids.emplace_back("material-" + std::to_string((number * 3 + k) % show_materials));
    }
    s.placement_item_top = 0.5 * (number % 40);
    for (int c = 0; c < cues_per_sequence; ++c) {
        s.cue_tops.push_back(0.2 * c);
    }
    s.positions_step_function = number % 2 == 0 ? DataModels::SEQUENCE_STEP_FUNCTION_LOOP : DataModels::SEQUENCE_STEP_FUNCTION_Z;
    s.positions_initial_time = number * 2.5;
    s.positions_initial_angle = 45.0;
    s.positions_step_count = 10;
    s.positions_angle_step = 9.0;
    s.positions_time_step = 0.25;
    s.positions_time_step_accel = 1.0;
    s.positions_material_step = 1;
    s.positions_material_count = 1;
    s.position_step_count = 5;
    s.position_angle_step = 3.0;
    s.position_time_step = 0.05;
    s.position_time_step_accel = 1.0;
    s.position_material_duplicate = 1;
    return s;
}

script unwired_show()
{
    script s;
    s.title = "Large show";
    s.firing_pulse = 0.05;
    s.site_plan_width = 500.0;
    s.site_plan_length = 500.0;
    for (int i = 0; i < show_positions; ++i) {
        DataModels::script_position p;
        p.position_name = "Position " + std::to_string(i);
        // One wiring group, so the units fill up before a new one is taken.
        p.wiring_group_custom = "Barge";
        s.positions.push_back(p);
    }
    for (int n = 0; n < show_sequences; ++n) {
        s.sequences.push_back(stored_sequence(n));
    }
    return s;
}

// 256 firing units of 16 terminals wire 4,096 cues at most: the first 81 sequences (4,050 cues)
// are restored and wired up by a page, and the whole show is stored with that plan. That file is
// what every iteration reopens.
struct wired_show_file {
    static constexpr int wired_sequences = 81;

    wired_show_file()
    {
        for (int i = 0; i < show_materials; ++i) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_guid("material-" + std::to_string(i));
            m->set_duration(1.0 + i % 7);
            m->set_lift_time(0.5 + (i % 5) * 0.25);
            bench.material.material_items.add(m);
        }
        bench.area.becomes_active();
        script show = unwired_show();
        script wirable = show;
        wirable.sequences.resize(wired_sequences);
        show.wiring_connections = wiring_of(std::move(wirable));
        if (DataModels::script_utils::save_script(show, file) != 0) {
            throw std::runtime_error("the show was not saved");
        }
    }

    std::vector<DataModels::script_wiring_connection> wiring_of(script wirable)
    {
        auto& page = restore(DataModels::script_file{DataModels::script_file::current_version, std::move(wirable)});
        page.wire_up_cues_button_pressed();
        settle();
        std::vector<DataModels::script_wiring_connection> wiring;
        for (const auto& connection : page.script_wiring().current_connections) {
            wiring.emplace_back(*connection);
        }
        if (wiring.size() != wired_sequences * cues_per_sequence) {
            throw std::runtime_error("the show was not wired");
        }
        close_last_page();
        return wiring;
    }

    script_page& restore(DataModels::script_file stored)
    {
        bench.factory.make_script_page(bench.area.sp(), std::move(stored));
        settle();
        // The pick lists follow the cues an interval after their last change.
        bench.ui.advance(script_page::picking_update_interval);
        return *bench.factory.pages.back().page;
    }

    void settle()
    {
        while (bench.background.pending() > 0 || bench.ui.run_until_idle() > 0) {
            bench.background.run_all();
        }
    }

    void close_last_page()
    {
        bench.factory.pages.back().page->destroy();
        bench.factory.pages.pop_back();
    }

    testing::script_page_bench bench;
    testing::temporary_folder folder;
    std::filesystem::path file = folder.path() / "Large show.sks";
};

wired_show_file& show()
{
    static wired_show_file made;
    return made;
}

void BM_script_file_read(benchmark::State& state)
{
    auto& shown = show();
    for (auto _ : state) {
        auto stored = DataModels::script_utils::load_script_file(shown.file);
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_script_file_read)->Unit(benchmark::kMillisecond);

void BM_script_page_restore(benchmark::State& state)
{
    auto& shown = show();
    std::size_t cues = 0;
    std::size_t connections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stored = DataModels::script_utils::load_script_file(shown.file);
        state.ResumeTiming();
        auto& page = shown.restore(std::move(*stored));
        cues = page.script_cue_list().size();
        connections = page.script_wiring().current_connections.size();
        state.PauseTiming();
        shown.close_last_page();
        state.ResumeTiming();
    }
    state.counters["cues"] = static_cast<double>(cues);
    state.counters["connections"] = static_cast<double>(connections);
}
BENCHMARK(BM_script_page_restore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
