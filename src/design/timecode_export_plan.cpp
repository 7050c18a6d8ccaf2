/*
 * Assembles the channel list of an export and names its files. The audio channels are appended
 * first and the timecode after them, so "fsk" is the last channel in every layout.
 */
#include "design/timecode_export_plan.h"

#include <utility>

namespace Skorvan {

std::int32_t show_audio_channel_count(const audio_waveform* audio)
{
    // One waveform is taken to be the merged one, so three count as 2 channels; without the empty
    // check the result would be -1.
    if (audio == nullptr || audio->waveforms.empty()) {
        return 0;
    }
    return static_cast<std::int32_t>(audio->waveforms.size()) - 1;
}

namespace {

std::vector<std::int16_t> samples_of(const audio_sample_array& samples)
{
    // A null array becomes a channel without samples instead of being dropped, so the channel
    // numbers don't shift.
    return samples ? *samples : std::vector<std::int16_t>();
}

void add_show_audio(std::vector<wavefile_channel>& channels, timecode_options mode, const audio_waveform& audio,
                    double cue_in, std::int32_t frames_per_second)
{
    // A negative index would turn into a huge value here, failing the mono bound check and
    // matching no waveform in the loop below.
    const auto merged = static_cast<std::size_t>(audio.waveform_merged_index);
    if (mode == TIMECODE_OPTION_MONO) {
        if (merged < audio.waveforms.size()) {
            channels.emplace_back("mono", frames_per_second, cue_in, samples_of(audio.waveforms[merged]));
        }
        return;
    }
    // Every other mode adds no show audio, which leaves the timecode alone in the list.
    if (mode != TIMECODE_OPTION_MULTI && mode != TIMECODE_OPTION_MULTI_MONO) {
        return;
    }
    // Numbers count the channels written, not the waveform indexes: with the merged one at 0 of
    // three, waveforms 1 and 2 become "ch1" and "ch2".
    int number = 0;
    for (std::size_t i = 0; i < audio.waveforms.size(); ++i) {
        if (i != merged) {
            channels.emplace_back("ch" + std::to_string(++number), frames_per_second, cue_in,
                                  samples_of(audio.waveforms[i]));
        }
    }
}

}  // namespace

std::vector<wavefile_channel> timecode_export_channels(timecode_options mode, const audio_waveform* audio,
                                                       double cue_in, std::vector<std::int16_t> timecode,
                                                       std::int32_t frames_per_second)
{
    std::vector<wavefile_channel> channels;
    if (audio != nullptr) {
        add_show_audio(channels, mode, *audio, cue_in, frames_per_second);
    }
    channels.emplace_back("fsk", frames_per_second, 0.0, std::move(timecode));
    return channels;
}

std::string timecode_file_stem(const std::string& title, std::uint16_t ff_id)
{
    return title + "_" + std::to_string(ff_id);
}

std::string timecode_channel_file_name(const std::string& title, std::uint16_t ff_id, const std::string& channel)
{
    return timecode_file_stem(title, ff_id) + "_" + channel + ".wav";
}

}  // namespace Skorvan
