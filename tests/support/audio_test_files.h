#pragma once

// Audio files made on the spot for decoder and waveform tests: exact PCM WAV files written here,
// and compressed files made by the ffmpeg command-line tool from a generated tone.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline void put_le(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// A canonical 16-bit PCM WAV file holding `interleaved` (channels samples per frame).
inline void write_pcm16_wav(const std::filesystem::path& file, std::uint32_t frames_per_second,
                            std::uint16_t channels, std::span<const std::int16_t> interleaved)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto data_bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    out.write("RIFF", 4);
    put_le(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, channels, 2);
    put_le(out, frames_per_second, 4);
    put_le(out, frames_per_second * channels * 2U, 4);
    put_le(out, channels * 2U, 2);
    put_le(out, 16, 2);
    out.write("data", 4);
    put_le(out, data_bytes, 4);
    for (const std::int16_t sample : interleaved) {
        put_le(out, static_cast<std::uint16_t>(sample), 2);
    }
}

// Makes `file` with the ffmpeg tool from a sine tone; the container and codec follow the file's
// extension. False when the tool is missing or fails.
inline bool make_tone_file_with_ffmpeg(const std::filesystem::path& file, int frames_per_second, int channels,
                                       double seconds, const std::string& codec_options = "")
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i \"sine=frequency=440:sample_rate=" +
                                std::to_string(frames_per_second) + ":duration=" + std::to_string(seconds) +
                                "\" -ac " + std::to_string(channels) + " " + codec_options + " \"" + file.string() +
                                "\" > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

}  // namespace Skorvan::testing
