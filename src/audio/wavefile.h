#pragma once

#include "audio/wavefile_channel.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Skorvan {

// Writes 16-bit PCM WAV files from channels placed at their own cue-in frames: the plain header
// for one or two channels, the extensible one (channel mask 2^N - 1) for more. The file ends with
// the end of the longest channel.
class wavefile {
public:
    // 0 when the file was written, -1 on any failure (sizes that do not fit the format, a channel
    // that cannot be placed, a frame rate below 1, no room, a write or rename error). The file is
    // written beside the target and renamed over it when complete, so a failure leaves an
    // existing file as it was.
    static int write_wavefile(const std::filesystem::path& file, int frames_per_second,
                              const std::vector<wavefile_channel>& channels);

    // The header bytes for `channels` channels of `frames` frames, or none when the sizes do not
    // fit their fields.
    static std::optional<std::vector<std::uint8_t>> header(int frames_per_second, std::size_t channels, std::uint64_t frames);
};

}  // namespace Skorvan
