// The firing page's statistics over a large rig: 256 units, 4096 show cues. One recount, and
// what a status poll of every unit costs the UI thread, with the recounts that poll caused in
// one UI turn reported as `recounts_per_turn`.

#include "firing/test_statistics.h"
#include "support/firing_page_bench.h"
#include "support/scripted_firing_unit.h"

#include <benchmark/benchmark.h>

namespace Skorvan {
namespace {

constexpr std::int32_t rig_units = 256;
constexpr std::int32_t show_cues = 4096;

std::shared_ptr<DataModels::fire_file> large_show()
{
    auto show = std::make_shared<DataModels::fire_file>();
    show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (std::int32_t i = 0; i < show_cues; ++i) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_firing_address(static_cast<std::uint16_t>(i % rig_units));
        content->set_cue((i / rig_units) % 16);
        content->cue_time = i * 0.1;
        show->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return show;
}

void statistics_recount(benchmark::State& state)
{
    const auto show = large_show();
    auto remaps = std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    auto ignores = std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    std::vector<std::shared_ptr<DataModels::firing_unit_test_data>> entries;
    for (std::uint16_t address = 0; address < rig_units; ++address) {
        auto entry = std::make_shared<DataModels::firing_unit_test_data>();
        entry->firing_unit_state = std::make_shared<testing::scripted_firing_unit>(address, address);
        entry->cue_remap_list = remaps;
        entry->cue_ignore_list = ignores;
        entry->set_firing_file(show);
        entries.push_back(entry);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(test_statistics_count(entries, show.get(), remaps.get()));
    }
}
BENCHMARK(statistics_recount)->Unit(benchmark::kMillisecond);

// Each unit's status reply changes several of its properties; the page hears every change.
void status_poll_of_every_unit(benchmark::State& state)
{
    testing::firing_page_bench bench;
    std::vector<std::shared_ptr<testing::scripted_firing_unit>> units;
    for (std::uint16_t address = 0; address < rig_units; ++address) {
        units.push_back(bench.add_unit(address, address));
    }
    bench.page->firing_file_install(large_show());
    std::int64_t polls = 0;
    std::int64_t recounts = 0;
    std::uint8_t reply = 0;
    for (auto _ : state) {
        reply = static_cast<std::uint8_t>(reply % 200U + 1U);  // never 0: every reply changes the counters
        for (const auto& unit : units) {
            unit->set_battery_test_counter(reply);
            unit->set_load_test_counter(reply);
            unit->set_logging_mode(reply % 2U == 0U);
            unit->set_discreet_mode(reply % 2U == 0U);
        }
        const auto before = bench.view.text_writes["units_total_text_block"];
        bench.ui.run_until_idle();  // one UI turn
        recounts += bench.view.text_writes["units_total_text_block"] - before;
        ++polls;
    }
    state.counters["recounts_per_turn"] = static_cast<double>(recounts) / static_cast<double>(polls);
    if (recounts > polls) {
        state.SkipWithError("a poll of every unit recounted more than once in one UI turn");
    }
}
BENCHMARK(status_poll_of_every_unit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
