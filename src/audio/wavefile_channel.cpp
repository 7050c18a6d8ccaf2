/*
 * Converts the cue-in time to a frame number once, at construction, and answers the length and
 * range questions from that number. Changing cue_in_time afterwards does not move the channel.
 */
#include "audio/wavefile_channel.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Skorvan {

namespace {

constexpr std::int64_t unplaceable = std::numeric_limits<std::int64_t>::min();

std::int64_t frame_at(int frames_per_second, double seconds)
{
    const double frame = static_cast<double>(frames_per_second) * seconds;
    // Below 9.0e18 the value fits a signed 64-bit integer, so the cast is defined. The marker
    // returned otherwise lies outside the 32-bit range, which makes is_placeable reject it.
    if (!std::isfinite(frame) || std::fabs(frame) >= 9.0e18) {
        return unplaceable;
    }
    return static_cast<std::int64_t>(frame);
}

}  // namespace

wavefile_channel::wavefile_channel(std::string name, int frames_per_second, double cue_in, std::vector<std::int16_t> samples)
    : channel_name(std::move(name)),
      cue_in_time(cue_in),
      cue_in_frame(frame_at(frames_per_second, cue_in)),
      waveform(std::move(samples))
{
}

std::int64_t wavefile_channel::waveform_sample_count() const
{
    return is_placeable() ? cue_in_frame + static_cast<std::int64_t>(waveform.size()) : 0;
}

bool wavefile_channel::is_placeable() const
{
    return cue_in_frame >= std::numeric_limits<std::int32_t>::min() && cue_in_frame <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace Skorvan
