#pragma once

// Stereo MP3 files of show length for the audio benchmarks, made once per run with the ffmpeg
// tool and removed when the run ends. Pink noise keeps the encoder and decoder as busy as music.

#include "support/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace Skorvan::testing {

class show_mp3_files {
public:
    // The file of `seconds` at `frames_per_second`; none when the tool could not make it.
    const std::filesystem::path* file_for(int frames_per_second, int seconds)
    {
        const std::pair key{frames_per_second, seconds};
        auto found = files_.find(key);
        if (found == files_.end()) {
            const auto file = folder_ / ("show_" + std::to_string(frames_per_second) + "_" + std::to_string(seconds) + ".mp3");
            const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                        "\"anoisesrc=color=pink:amplitude=0.3:sample_rate=" +
                                        std::to_string(frames_per_second) + ":duration=" + std::to_string(seconds) +
                                        "\" -ac 2 -c:a libmp3lame -b:a 192k \"" + file.string() + "\"";
            const bool made = std::system(command.c_str()) == 0 && std::filesystem::exists(file);
            found = files_.emplace(key, made ? file : std::filesystem::path()).first;
        }
        return found->second.empty() ? nullptr : &found->second;
    }

    static show_mp3_files& shared()
    {
        static show_mp3_files files;
        return files;
    }

private:
    temporary_folder folder_;
    std::map<std::pair<int, int>, std::filesystem::path> files_;
};

// The ffmpeg tool's command that decodes `file` as the waveform load does: 16-bit stereo at
// 48000 frames per second, written nowhere.
inline std::string ffmpeg_decode_command(const std::filesystem::path& file)
{
    return "ffmpeg -hide_banner -loglevel error -nostdin -i \"" + file.string() +
           "\" -f s16le -ar 48000 -ac 2 -y /dev/null";
}

}  // namespace Skorvan::testing
