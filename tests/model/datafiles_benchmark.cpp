// Data files at show scale: saving and loading a script of 20,000 cues and of ten times that,
// each beside its floor (reading the file; simdjson parsing its text), and a fire file with 5
// minutes of stereo audio.

#include "build_settings.h"
#include "model/atomic_file.h"
#include "model/data_file.h"
#include "model/fire_file_utils.h"
#include "model/rc4.h"
#include "model/script_utils.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Skorvan::DataModels;

constexpr int sequences = 400;
constexpr int cues_per_sequence = 50;
constexpr std::uint32_t five_minutes_at_48k = 5 * 60 * 48000;

// A script of state.range(0) sequences of 50 cues: 400 make the 20,000-cue show, 4,000 ten times it.
const script& show_of(const benchmark::State& state)
{
    static std::map<std::int64_t, script> shows;
    auto [at, added] = shows.try_emplace(state.range(0));
    if (added) {
        at->second = Skorvan::testing::populated_script(static_cast<int>(state.range(0)), cues_per_sequence);
    }
    return at->second;
}

// The show saved once, for the loads and their floors.
const std::filesystem::path& saved_show_of(const benchmark::State& state)
{
    static Skorvan::testing::temporary_folder folder;
    static std::map<std::int64_t, std::filesystem::path> files;
    auto [at, added] = files.try_emplace(state.range(0), folder / ("show-" + std::to_string(state.range(0)) + ".sks"));
    if (added && script_utils::save_script(show_of(state), at->second) != 0) {
        throw std::runtime_error("save failed");
    }
    return at->second;
}

void count_cues(benchmark::State& state, const std::filesystem::path& file)
{
    state.counters["cues"] = static_cast<double>(state.range(0) * cues_per_sequence);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

void script_save_and_load(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    const script& show = show_of(state);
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
    count_cues(state, file);
}
BENCHMARK(script_save_and_load)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

void script_save(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    const script& show = show_of(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(script_utils::save_script(show, file));
    }
    count_cues(state, file);
}
BENCHMARK(script_save)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

void script_load(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    for (auto _ : state) {
        auto loaded = script_utils::load_script_file(file);
        benchmark::DoNotOptimize(loaded);
    }
    count_cues(state, file);
}
// Also at 50,000 and 100,000 cues, to show where the cost per cue stops being flat.
BENCHMARK(script_load)->Arg(sequences)->Arg(sequences * 5 / 2)->Arg(sequences * 5)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

// A load as the first of a process: on a thread of its own, so none of the buffers a thread keeps
// for its next load is there yet, and after the memory earlier loads freed is handed back to the
// system. A later load of a show up to 20,000 cues finds that memory kept (script_load).
void script_first_load(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);
        state.ResumeTiming();
        std::thread([&file] {
            auto loaded = script_utils::load_script_file(file);
            benchmark::DoNotOptimize(loaded);
        }).join();
    }
    count_cues(state, file);
}
BENCHMARK(script_first_load)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of save and load: reading the saved file's bytes and nothing more.
void floor_script_file_read(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    for (auto _ : state) {
        auto bytes = Skorvan::atomic_file::read(file);
        benchmark::DoNotOptimize(bytes);
    }
    count_cues(state, file);
}
BENCHMARK(floor_script_file_read)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

// The floor of saving: writing the saved file's bytes as a save does (a temporary file, synced,
// renamed over the old one), and nothing more.
void floor_script_file_write(benchmark::State& state)
{
    Skorvan::testing::temporary_folder folder;
    const auto file = folder / "show.sks";
    const auto bytes = Skorvan::atomic_file::read(saved_show_of(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Skorvan::atomic_file::replace(file, std::span<const std::uint8_t>(*bytes)));
    }
    count_cues(state, file);
}
BENCHMARK(floor_script_file_write)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

// The floor of loading: the script's JSON text, already deciphered, parsed by simdjson.
void floor_script_text_simdjson_parse(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    const auto bytes = Skorvan::atomic_file::read(file);
    const std::string text = Skorvan::data_file::decode_envelope_text(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), Skorvan::build_settings::script_file_key);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    count_cues(state, file);
}
BENCHMARK(floor_script_text_simdjson_parse)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

// Deciphering alone: Base64 and the stream cipher over the saved file.
void script_envelope_decode(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    const auto bytes = Skorvan::atomic_file::read(file);
    for (auto _ : state) {
        auto text = Skorvan::data_file::decode_envelope_text(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), Skorvan::build_settings::script_file_key);
        benchmark::DoNotOptimize(text);
    }
    count_cues(state, file);
}
BENCHMARK(script_envelope_decode)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

// What a process's first save or load of a show pays once more: making the keystream for the
// text's length (later ones reuse it).
void script_keystream_first_made(benchmark::State& state)
{
    const auto& file = saved_show_of(state);
    std::vector<std::uint8_t> text(std::filesystem::file_size(file) / 4 * 3);
    const std::string_view key = Skorvan::build_settings::script_file_key;
    for (auto _ : state) {
        Skorvan::rc4::keystream(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())).apply(text);
        benchmark::DoNotOptimize(text.data());
    }
    count_cues(state, file);
}
BENCHMARK(script_keystream_first_made)->Arg(sequences)->Arg(sequences * 10)->Unit(benchmark::kMillisecond);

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
