#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Skorvan {

// Decodes an audio file (MP3, AAC/M4A, WAV, FLAC, Ogg Vorbis and whatever else FFmpeg reads) into
// interleaved signed 16-bit frames at a chosen frame rate and the file's own channel count.
// Nothing here throws: a file that cannot be read gives -1 from `open` with a reason in `error`.
class audio_file_decoder {
public:
    audio_file_decoder();
    ~audio_file_decoder();
    audio_file_decoder(const audio_file_decoder&) = delete;
    audio_file_decoder& operator=(const audio_file_decoder&) = delete;

    // 0 when the file holds an audio stream that can be decoded, -1 otherwise.
    std::int32_t open(const std::filesystem::path& file, std::int32_t output_frames_per_second);

    std::int32_t frames_per_second() const;
    std::int32_t channels() const;
    // The container's total time of the audio stream in seconds (0 when it does not say).
    double duration() const;

    // Fills `interleaved` with whole frames (channels() samples each) and returns how many it
    // wrote; 0 once the stream is exhausted. Packets that fail to decode are skipped, as players
    // do, so a damaged file gives fewer frames rather than an error.
    std::size_t read_frames(std::span<std::int16_t> interleaved);

    const std::string& error() const;

private:
    struct state;
    std::unique_ptr<state> state_;
    std::string error_;
};

}  // namespace Skorvan
