// Wiring up a large show: 4,096 cues over 64 positions (all 256 firing units), on an empty plan and
// again with nothing changed.
#include "design/cue_wirer.h"
#include "design/wiring_test_cues.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Skorvan {
namespace {

// Builds 64 cues at each of 64 positions, 4,096 in all. The material changes with the position and
// repeats after seven, so P0 and P7 both use M0.
observable_collection<DataModels::cue> large_show()
{
    observable_collection<DataModels::cue> cues;
    for (int p = 0; p < 64; ++p) {
        const auto where = testing::wiring_position("P" + std::to_string(p));
        const auto material = testing::wiring_material("M" + std::to_string(p % 7));
        testing::add_cues(cues, where, material, 64);
    }
    return cues;
}

// The wirer is made anew inside the loop, so each pass starts from an empty plan and its
// construction is part of the measured time.
void rewire_first(benchmark::State& state)
{
    debug_log log;
    const auto cues = large_show();
    for (auto _ : state) {
        cue_wirer wiring(log);
        if (!wiring.rewire(cues, false)) {
            state.SkipWithError("the show did not fit");
        }
        benchmark::DoNotOptimize(wiring.current_connections.size());
    }
}
BENCHMARK(rewire_first)->Unit(benchmark::kMillisecond);

void rewire_unchanged(benchmark::State& state)
{
    debug_log log;
    const auto cues = large_show();
    cue_wirer wiring(log);
    // This first run fills the plan outside the measured loop. A repeat over the same cues must
    // then succeed and leave no connection obsolete, otherwise the benchmark reports an error.
    wiring.rewire(cues, false);
    for (auto _ : state) {
        if (!wiring.rewire(cues, false) || !wiring.obsolete_connections.empty()) {
            state.SkipWithError("the unchanged run changed the plan");
        }
    }
}
BENCHMARK(rewire_unchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
