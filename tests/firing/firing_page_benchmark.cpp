// One recount of the firing page's statistics over a large rig: 256 units, 4096 show cues.

#include "firing/test_statistics.h"
#include "support/scripted_firing_unit.h"

#include <benchmark/benchmark.h>

namespace Skorvan {
namespace {

void statistics_recount(benchmark::State& state)
{
    auto show = std::make_shared<DataModels::fire_file>();
    show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (std::int32_t i = 0; i < 4096; ++i) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_firing_address(static_cast<std::uint16_t>(i % 256));
        content->set_cue((i / 256) % 16);
        content->cue_time = i * 0.1;
        show->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    auto remaps = std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    auto ignores = std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    std::vector<std::shared_ptr<DataModels::firing_unit_test_data>> entries;
    for (std::uint16_t address = 0; address < 256; ++address) {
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

}  // namespace
}  // namespace Skorvan
