// Loading the waveform of a five-minute stereo MP3, beside the ffmpeg tool decoding the same file
// to 16-bit PCM, so the two wall-clock times can be compared on one machine.

#include "firing/audio_waveform.h"

#include "model/debug_log.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int show_seconds = 300;

// One MP3 per frame rate, made once per run with the ffmpeg tool; removed when the run ends.
class show_mp3_files {
public:
    const std::filesystem::path* file_for(int frames_per_second)
    {
        auto found = files_.find(frames_per_second);
        if (found == files_.end()) {
            const auto file = folder_ / ("show_" + std::to_string(frames_per_second) + ".mp3");
            // Pink noise in both channels keeps the encoder and decoder as busy as music does.
            const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                        "\"anoisesrc=color=pink:amplitude=0.3:sample_rate=" +
                                        std::to_string(frames_per_second) + ":duration=" + std::to_string(show_seconds) +
                                        "\" -ac 2 -c:a libmp3lame -b:a 192k \"" + file.string() + "\"";
            const bool made = std::system(command.c_str()) == 0 && std::filesystem::exists(file);
            found = files_.emplace(frames_per_second, made ? file : std::filesystem::path()).first;
        }
        return found->second.empty() ? nullptr : &found->second;
    }

private:
    Skorvan::testing::temporary_folder folder_;
    std::map<int, std::filesystem::path> files_;
};

show_mp3_files& show_files()
{
    static show_mp3_files files;
    return files;
}

void load_waveform_of_five_minute_stereo_mp3(benchmark::State& state)
{
    const auto* file = show_files().file_for(static_cast<int>(state.range(0)));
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
    const auto* file = show_files().file_for(static_cast<int>(state.range(0)));
    if (file == nullptr) {
        state.SkipWithError("the ffmpeg tool could not make the MP3 file");
        return;
    }
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -i \"" + file->string() + "\" -f s16le -y /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the ffmpeg tool failed");
            return;
        }
    }
}

// Wall-clock time, since the tool's work happens in a child process. 48000 Hz needs no rate
// conversion; 44100 Hz, the usual rate of music files, is converted to 48000 by the load.
BENCHMARK(load_waveform_of_five_minute_stereo_mp3)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(ffmpeg_tool_decodes_the_same_file_to_pcm)->Arg(48000)->Arg(44100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
