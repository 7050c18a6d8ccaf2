#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Skorvan {

// One channel of a WAV file to be written: its samples begin at the cue-in frame, and the file
// is silent in this channel before and after them.
class wavefile_channel {
public:
    // cue_in_frame = frames_per_second x cue_in_time, truncated toward zero. A non-finite or far
    // out-of-range time makes the channel unplaceable, and the writer refuses it.
    wavefile_channel(std::string channel_name, int frames_per_second, double cue_in_time, std::vector<std::int16_t> waveform);

    std::string channel_name;  // for the caller's messages; not written into the file
    double cue_in_time = 0.0;
    std::int64_t cue_in_frame = 0;  // negative: that many samples are cut from the beginning
    std::vector<std::int16_t> waveform;

    // The frame just past the channel's end: cue_in_frame + the number of samples.
    std::int64_t waveform_sample_count() const;

    // Whether cue_in_frame fits the signed 32-bit frame numbers of the file format.
    bool is_placeable() const;
};

}  // namespace Skorvan
