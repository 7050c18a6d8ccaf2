#pragma once

#include "model/fire_file.h"
#include "model/fire_file_cue.h"
#include "model/observable_collection.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Skorvan::DataModels {

class cue;
class wiring_connection;

// Building, writing and reading fire files (".skf"): one length-prefixed string holding the
// enciphered record, then the show audio as 16-bit little-endian samples, frame by frame, each
// combined with the build's audio mask.
class fire_file_utils {
public:
    // The most channels a fire file may declare; more is treated as a damaged file.
    static constexpr std::int32_t max_audio_channels = 1024;

    // The schedule of the design editor's cues joined with its wiring plan: each cue takes the
    // first free connection with the same material guid, wiring group, position name and exact
    // angle. Empty when a cue finds none or a connection is left over. Ordered by cue time; equal
    // times keep their order.
    static std::shared_ptr<observable_collection<fire_file_cue>> generate_cues(
        std::span<const std::shared_ptr<cue>> cues, std::span<const std::shared_ptr<wiring_connection>> wiring_connections);

    // 0 written, -1 failed; a failure leaves any earlier file as it was. Refuses what the reader
    // would refuse: frames without channels, a channel count outside 0 to `max_audio_channels`, a
    // waveform count that differs from `audio_channels`, arrays shorter than `audio_frames`.
    static std::int32_t save_fire_file(const fire_file& ff, const std::filesystem::path& file) noexcept;
    // None when the file cannot be read, holds no record, states frames without channels, or ends
    // before its audio does.
    static std::shared_ptr<fire_file> load_fire_file(const std::filesystem::path& file) noexcept;

    // The file's bytes; none when the audio does not agree with the record.
    static std::optional<std::vector<std::uint8_t>> encode(const fire_file& ff);
    // None on any fault of the bytes.
    static std::shared_ptr<fire_file> decode(std::span<const std::uint8_t> bytes) noexcept;

    // By original firing address, then original cue: -1, 0 or 1.
    static std::int32_t firing_cues_ascending(const fire_file_cue& a, const fire_file_cue& b);
};

}  // namespace Skorvan::DataModels
