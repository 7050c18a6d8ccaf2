/*
 * Measures how long ten minutes of FSK timecode take to generate, first alone and then together
 * with writing them to a WAV file. Each iteration uses a new generator, so no waveform is carried
 * over from the one before. A failed generation or write marks the benchmark as failed and leaves
 * the loop.
 */
#include "firing/fsk_timecode.h"
#include "audio/wavefile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Skorvan;

constexpr int frames_per_second = 48000;
constexpr double ten_minutes = 600.0;

// The settings page's test track: ten minutes of FSK timecode at 48000 frames per second.
void fsk_generate_ten_minutes(benchmark::State& state)
{
    debug_log log;
    for (auto _ : state) {
        fsk_timecode generator(log);
        if (generator.fsk_main(frames_per_second, ten_minutes, 0, 513) != fsk_generation_result::ok) {
            state.SkipWithError("generation failed");
            break;
        }
        benchmark::DoNotOptimize(generator.timecode_waveform().data());
    }
    // One iteration counts as 48000 * 600 = 28,800,000 frames, so the rate shown is in audio
    // frames per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames_per_second * ten_minutes));
}
BENCHMARK(fsk_generate_ten_minutes)->Unit(benchmark::kMillisecond);

// The same track generated and written as a mono WAV file, as the tool does end to end.
void fsk_generate_and_write_ten_minutes(benchmark::State& state)
{
    debug_log log;
    // The process id keeps two benchmark runs at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() / ("skorvan_fsk_bench_" + std::to_string(::getpid()) + ".wav");
    for (auto _ : state) {
        fsk_timecode generator(log);
        if (generator.fsk_main(frames_per_second, ten_minutes, 0, 513) != fsk_generation_result::ok) {
            state.SkipWithError("generation failed");
            break;
        }
        std::vector<wavefile_channel> channels;
        channels.emplace_back("fsk", frames_per_second, 0.0, generator.take_timecode_waveform());
        if (wavefile::write_wavefile(file, frames_per_second, channels) != 0) {
            state.SkipWithError("writing failed");
            break;
        }
    }
    // Reached after a failure too, since the loop is left with break; removing a file that was
    // never made is not an error.
    std::filesystem::remove(file);
}
BENCHMARK(fsk_generate_and_write_ten_minutes)->Unit(benchmark::kMillisecond);

}  // namespace
