#pragma once

#include "audio/audio_samples.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Skorvan {

class debug_log;

// A show audio file held in memory: one array of 16-bit samples per channel, then a merged
// (averaged) channel, and a reduced float view of every array for drawing.
class audio_waveform {
public:
    // The frame rate every file is decoded to, whatever its own rate.
    static constexpr std::int32_t decoded_frames_per_second = 48000;

    explicit audio_waveform(const debug_log& dbg_log);

    // 0 when loaded, -1 when the file cannot be opened or decoded, or holds no channels or no
    // frames. A failed load leaves the waveform empty.
    std::int32_t load_waveform(const std::filesystem::path& file);

    // Rebuilds `waveforms_view` with one point for every `seconds_per_point` (at least one frame).
    void create_view(double seconds_per_point);

    std::int32_t frames_per_second = 0;
    double audio_duration = 0.0;
    std::uint32_t frames_recorded = 0;
    double recorded_frame_time = 0.0;
    std::vector<audio_sample_array> waveforms;
    std::int32_t waveform_merged_index = 0;
    std::uint32_t frames_recorded_view = 0;
    double recorded_frame_time_view = 0.0;
    std::vector<std::vector<float>> waveforms_view;

private:
    void clear();

    const debug_log& dbg_log_;
};

}  // namespace Skorvan
