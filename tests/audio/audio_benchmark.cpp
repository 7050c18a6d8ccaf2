// Loading the waveform of a five-minute stereo MP3, beside the ffmpeg tool decoding the same file
// to 16-bit PCM, so the two wall-clock times can be compared on one machine.

#include "audio/audio_waveform.h"

#include "model/debug_log.h"
#include "show_mp3_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using Skorvan::testing::show_mp3_files;

constexpr int show_seconds = 300;

void load_waveform_of_five_minute_stereo_mp3(benchmark::State& state)
{
    const auto* file = show_mp3_files::shared().file_for(static_cast<int>(state.range(0)), show_seconds);
    if (file == nullptr) {
        state.SkipWithError("the ffmpeg tool could not make the MP3 file");
        return;
    }
    const Skorvan::debug_log log;
    for (auto _ : state) {
        Skorvan::audio_waveform waveform(log);
        if (waveform.load_waveform(*file) != 0) {
            state.SkipWithError("the MP3 file did not load");
            return;
        }
        benchmark::DoNotOptimize(waveform.waveforms.data());
    }
}

void ffmpeg_tool_decodes_the_same_file_to_pcm(benchmark::State& state)
{
    const auto* file = show_mp3_files::shared().file_for(static_cast<int>(state.range(0)), show_seconds);
    if (file == nullptr) {
        state.SkipWithError("the ffmpeg tool could not make the MP3 file");
        return;
    }
    const std::string command = Skorvan::testing::ffmpeg_decode_command(*file);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the ffmpeg tool failed");
            return;
        }
    }
}

// Wall-clock time, since the tool's work happens in a child process (audio_load_cost_benchmark
// measures CPU time and memory). 48000 Hz needs no rate conversion; 44100 Hz, the usual rate of
// music files, is converted to 48000 by both.
BENCHMARK(load_waveform_of_five_minute_stereo_mp3)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(ffmpeg_tool_decodes_the_same_file_to_pcm)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
