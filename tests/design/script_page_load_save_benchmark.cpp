// Saving a large wired script from its page: 400 sequences of 50 cues (20,000 cues) over 100
// materials and 50 positions, made as the model benchmark makes its show, with the whole wiring
// plan in use: 4,096 connections, every terminal of all 256 firing units, which is as many cues
// as a plan can wire. A save must stay under 300 ms, split into "page" (the record built from
// the page's state) and "file" (the record written); "command" is the save button end to end,
// through a scripted picker and the background write. Reopening the saved show must stay under
// 1 s, split the same way: the file read, and the page restoring it (the pick lists rebuilt
// after it, as they are an interval after the load's last change).

#include "design/script_page.h"
#include "model/script_utils.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::script_page_bench;

constexpr int sequence_count = 400;
constexpr int cues_per_sequence = 50;
constexpr int material_count = 100;
constexpr int position_count = 50;
constexpr int positions_per_sequence = 5;
constexpr int materials_per_sequence = 4;
constexpr std::size_t wired_cues = 256 * 16;

struct wired_show {
    wired_show() : page(make_page(bench)), view(bench.view(0))
    {
        view.texts["script_title_text_block"] = "Harbour 513";
        view.texts["client_text_block"] = "Port authority";
        view.texts["location_text_block"] = "North quay";
        view.texts["show_date_picker"] = "2026-12-31";
        view.texts["show_time_picker"] = "21:30:45";
        for (int i = 0; i < material_count; ++i) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_guid("material-" + std::to_string(i));
            m->set_part_number("PN-" + std::to_string(i));
            m->set_duration(1.0 + i % 7);
            m->set_lift_time(0.5 + (i % 5) * 0.25);
            bench.material.material_items.add(m);
        }
        // One wiring group, so the plan fills every unit before it runs out of addresses.
        for (int i = 0; i < position_count; ++i) {
            positions.push_back(page.position_create("Position " + std::to_string(i), "Field", 0, 0.0,
                                                     script_page::new_position_colour(), 5.0, 5.0, true));
        }
        // Placed in rows of their own: the surface's automatic placement of 20,000 items would
        // take longer than everything measured here.
        const std::vector<double> cue_tops(cues_per_sequence, 0.0);
        for (int n = 0; n < sequence_count; ++n) {
            type_sequence(n);
            auto result = page.sequence_validate();
            if (!result) {
                return;
            }
            page.sequence_add(result->s, nullptr, 12.0 * n, &cue_tops);
        }
        observable_collection<DataModels::cue> first;
        for (std::size_t i = 0; i < wired_cues && i < page.script_cue_list().size(); ++i) {
            first.add(page.script_cue_list()[i]);
        }
        page.script_wiring().rewire(first, false);
    }

    static script_page& make_page(script_page_bench& b)
    {
        b.area.becomes_active();
        return b.new_script();
    }

    // 10 positions steps over five positions of 5 position steps each: 50 cues, four materials.
    void type_sequence(int number)
    {
        page.sequence_positions_list().clear();
        page.sequence_materials_list().clear();
        for (int k = 0; k < positions_per_sequence; ++k) {
            page.sequence_positions_list().add(positions[static_cast<std::size_t>((number + k * 7) % position_count)]);
        }
        for (int k = 0; k < materials_per_sequence; ++k) {
            page.sequence_materials_list().add(
                bench.material.material_items[static_cast<std::size_t>((number * 3 + k) % material_count)]);
        }
        const std::map<std::string, std::string> boxes{
            {"sequence_number_textbox", std::to_string(number + 1)},
            {"sequence_positions_steps_textbox", "10"},
            {"sequence_positions_initial_angle_textbox", "45"},
            {"sequence_positions_angle_step_textbox", "9"},
            {"sequence_positions_angle_step_accel_textbox", "1"},
            {"sequence_positions_initial_time_textbox", std::to_string(number * 2.5)},
            {"sequence_positions_time_step_textbox", "0.25"},
            {"sequence_positions_time_step_accel_textbox", "1"},
            {"sequence_positions_material_offset_textbox", "0"},
            {"sequence_positions_material_step_textbox", "1"},
            {"sequence_positions_material_count_textbox", "1"},
            {"sequence_position_steps_textbox", "5"},
            {"sequence_position_angle_step_textbox", "3"},
            {"sequence_position_angle_step_accel_textbox", "1"},
            {"sequence_position_time_step_textbox", "0.05"},
            {"sequence_position_time_step_accel_textbox", "1"},
            {"sequence_position_material_duplicate_textbox", "1"},
        };
        for (const auto& [box, text] : boxes) {
            view.texts[box] = text;
        }
        for (const char* r : {"sequence_positions_function_loop", "sequence_positions_function_z",
                              "sequence_positions_function_win", "sequence_positions_function_wout",
                              "sequence_positions_function_pause_point", "sequence_positions_function_cue"}) {
            view.checked_[r] = std::string(r) == (number % 2 == 0 ? "sequence_positions_function_loop"
                                                                  : "sequence_positions_function_z");
        }
    }

    // False, with the reason given to `state`, unless the show is as large as it should be.
    bool built(benchmark::State& state) const
    {
        if (page.script_cue_list().size() != static_cast<std::size_t>(sequence_count * cues_per_sequence)) {
            state.SkipWithError("the show was not built");
            return false;
        }
        if (page.script_wiring().current_connections.size() != wired_cues) {
            state.SkipWithError("the show was not wired");
            return false;
        }
        return true;
    }

    void counters(benchmark::State& state) const
    {
        state.counters["cues"] = static_cast<double>(page.script_cue_list().size());
        state.counters["connections"] = static_cast<double>(page.script_wiring().current_connections.size());
    }

    script_page_bench bench;
    script_page& page;
    testing::recording_script_page_view& view;
    std::vector<std::shared_ptr<DataModels::position>> positions;
    testing::temporary_folder folder;
};

void BM_save_page_builds_the_record(benchmark::State& state)
{
    wired_show show;
    if (!show.built(state)) {
        return;
    }
    std::size_t connections = 0;
    for (auto _ : state) {
        const DataModels::script record = show.page.current_script_record();
        connections = record.wiring_connections.size();
        benchmark::DoNotOptimize(record.sequences.data());
    }
    if (connections != wired_cues) {
        state.SkipWithError("the record lost connections");
    }
    show.counters(state);
}
BENCHMARK(BM_save_page_builds_the_record)->Unit(benchmark::kMillisecond);

void BM_save_file_writes_the_record(benchmark::State& state)
{
    wired_show show;
    if (!show.built(state)) {
        return;
    }
    const DataModels::script record = show.page.current_script_record();
    const auto file = show.folder.path() / "file.sks";
    for (auto _ : state) {
        if (DataModels::script_utils::save_script(record, file) != 0) {
            state.SkipWithError("the script was not written");
            break;
        }
    }
    show.counters(state);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_save_file_writes_the_record)->Unit(benchmark::kMillisecond);

void BM_save_command_end_to_end(benchmark::State& state)
{
    wired_show show;
    if (!show.built(state)) {
        return;
    }
    const auto file = show.folder.path() / "command.sks";
    for (auto _ : state) {
        show.bench.pickers.script_save(file);
        show.page.save_script_pressed();
        show.bench.background.run_all();
        show.bench.ui.run_until_idle();
    }
    if (!show.bench.dialogs.shown().empty() || !std::filesystem::exists(file)) {
        state.SkipWithError("the save failed");
    }
    show.counters(state);
}
BENCHMARK(BM_save_command_end_to_end)->Unit(benchmark::kMillisecond);

// The wired show saved once, for the loads to read.
std::filesystem::path saved_file(wired_show& show)
{
    const auto file = show.folder.path() / "load.sks";
    if (DataModels::script_utils::save_script(show.page.current_script_record(), file) != 0) {
        return {};
    }
    return file;
}

void BM_load_file_reads_the_script(benchmark::State& state)
{
    wired_show show;
    const auto file = saved_file(show);
    if (!show.built(state) || file.empty()) {
        return;
    }
    for (auto _ : state) {
        auto stored = DataModels::script_utils::load_script_file(file);
        benchmark::DoNotOptimize(stored);
    }
    show.counters(state);
}
BENCHMARK(BM_load_file_reads_the_script)->Unit(benchmark::kMillisecond);

void BM_load_page_restores_the_script(benchmark::State& state)
{
    wired_show show;
    const auto file = saved_file(show);
    if (!show.built(state) || file.empty()) {
        return;
    }
    auto& bench = show.bench;
    std::size_t cues = 0;
    std::size_t connections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stored = DataModels::script_utils::load_script_file(file);
        state.ResumeTiming();
        bench.factory.make_script_page(bench.area.sp(), std::move(stored));
        while (bench.background.pending() > 0 || bench.ui.run_until_idle() > 0) {
            bench.background.run_all();
        }
        bench.ui.advance(script_page::picking_update_interval);
        state.PauseTiming();
        auto& restored = *bench.factory.pages.back().page;
        cues = restored.script_cue_list().size();
        connections = restored.script_wiring().current_connections.size();
        restored.destroy();
        bench.factory.pages.pop_back();
        state.ResumeTiming();
    }
    if (cues != show.page.script_cue_list().size() || connections != wired_cues) {
        state.SkipWithError("the show did not come back whole");
    }
    state.counters["cues"] = static_cast<double>(cues);
    state.counters["connections"] = static_cast<double>(connections);
}
BENCHMARK(BM_load_page_restores_the_script)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
