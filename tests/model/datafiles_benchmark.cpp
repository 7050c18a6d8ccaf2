// Data files at show scale: saving and loading a script of 20,000 cues, and a fire file with
// 5 minutes of stereo audio.

#include "model/fire_file_utils.h"
#include "model/script_utils.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Skorvan::DataModels;

constexpr int sequences = 400;
constexpr int cues_per_sequence = 50;
constexpr std::uint32_t five_minutes_at_48k = 5 * 60 * 48000;

void script_save_and_load(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    const script show = Skorvan::testing::populated_script(sequences, cues_per_sequence);
    for (auto _ : state) {
        if (script_utils::save_script(show, file) != 0) {
            state.SkipWithError("save failed");
            break;
        }
        auto loaded = script_utils::load_script_file(file);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(script_save_and_load)->Unit(benchmark::kMillisecond);

void script_save(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    const script show = Skorvan::testing::populated_script(sequences, cues_per_sequence);
    for (auto _ : state) {
        benchmark::DoNotOptimize(script_utils::save_script(show, file));
    }
}
BENCHMARK(script_save)->Unit(benchmark::kMillisecond);

void script_load(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    if (script_utils::save_script(Skorvan::testing::populated_script(sequences, cues_per_sequence), file) != 0) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        auto loaded = script_utils::load_script_file(file);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(script_load)->Unit(benchmark::kMillisecond);

// Five minutes of stereo audio with a schedule of state.range(0) cues.
void fire_file_with_audio_save_and_load(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.skf";
    const auto show = Skorvan::testing::populated_fire_file(static_cast<int>(state.range(0)), five_minutes_at_48k, 2);
    for (auto _ : state) {
        if (fire_file_utils::save_fire_file(*show, file) != 0) {
            state.SkipWithError("save failed");
            break;
        }
        auto loaded = fire_file_utils::load_fire_file(file);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(fire_file_with_audio_save_and_load)->Arg(1000)->Arg(sequences * cues_per_sequence)->Unit(benchmark::kMillisecond);

}  // namespace
