#pragma once

// What a timecode export writes: the channels in file order (the show audio as the chosen layout
// asks, at its cue-in, then the timecode from frame 0) and the names of the files.

#include "audio/audio_waveform.h"
#include "audio/wavefile_channel.h"
#include "firing/timecode_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Skorvan {

// The show audio's own channels, without the merged one; 0 without audio.
std::int32_t show_audio_channel_count(const audio_waveform* audio);

// "mono" (the merged channel) or "ch1".."chN" as the layout asks, at `cue_in` seconds, then
// "fsk" with the timecode at 0. Without audio only "fsk".
std::vector<wavefile_channel> timecode_export_channels(timecode_options mode, const audio_waveform* audio,
                                                       double cue_in, std::vector<std::int16_t> timecode,
                                                       std::int32_t frames_per_second);

// "Harbour_513": the suggested name of the one file.
std::string timecode_file_stem(const std::string& title, std::uint16_t ff_id);
// "Harbour_513_ch1.wav": one file of the per-channel layout.
std::string timecode_channel_file_name(const std::string& title, std::uint16_t ff_id, const std::string& channel);

}  // namespace Skorvan
