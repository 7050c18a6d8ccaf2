// The script page's cue grid view over a large show: 20,000 cues appended to the cue list under
// one refresh deferral and released (one rebuild), and one cue's time change re-placing its row in
// a 20,000-row view sorted by cue time (the cue announces "cue_time" and "fire_time", so the view
// hears two changes). Needs: the bulk append under 20 ms, the single change under 0.2 ms.

#include "design/collection_view.h"
#include "model/cue.h"
#include "model/observable_collection.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;

constexpr std::size_t show_cues = 20000;

// Cue times in a scrambled but repeatable order, so the sort has work to do.
double scrambled_time(std::size_t i) { return static_cast<double>((i * 7919U) % show_cues) * 0.05; }

std::vector<std::shared_ptr<cue>> make_cues()
{
    std::vector<std::shared_ptr<cue>> cues;
    cues.reserve(show_cues);
    for (std::size_t i = 0; i < show_cues; ++i) {
        auto made = std::make_shared<cue>();
        made->set_cue_time(scrambled_time(i));
        cues.push_back(made);
    }
    return cues;
}

void sort_by_cue_time(collection_view<cue>& view)
{
    view.sort_by_number("cue_time", [](const cue& c) { return c.cue_time(); }, DataModels::SortDirection::Ascending);
}

void append_cues_under_one_deferral(benchmark::State& state)
{
    const auto cues = make_cues();
    for (auto _ : state) {
        state.PauseTiming();
        observable_collection<cue> list;
        collection_view<cue> view(list);
        sort_by_cue_time(view);
        state.ResumeTiming();
        {
            auto quiet = view.defer_refresh();
            for (const auto& c : cues) {
                list.add(c);
            }
        }
        benchmark::DoNotOptimize(view.count());
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(append_cues_under_one_deferral)->Unit(benchmark::kMillisecond);

void one_cue_time_change_in_a_sorted_view(benchmark::State& state)
{
    const auto cues = make_cues();
    observable_collection<cue> list(cues);
    collection_view<cue> view(list);
    sort_by_cue_time(view);
    std::size_t next = 0;
    for (auto _ : state) {
        // A different cue each time, sent to a time far from where it stood.
        const auto& changed = cues[(next * 104729U) % show_cues];
        changed->set_cue_time(static_cast<double>((next * 31U) % show_cues) * 0.05 + 0.0125);
        ++next;
        benchmark::DoNotOptimize(view.count());
    }
}
BENCHMARK(one_cue_time_change_in_a_sorted_view)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Skorvan
