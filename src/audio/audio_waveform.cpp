#include "audio/audio_waveform.h"

#include "audio/audio_file_decoder.h"
#include "audio/audio_read_ahead.h"
#include "model/debug_log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace Skorvan {

namespace {

// Frames decoded per block; large enough that the per-block cost vanishes, small enough to stay in cache.
constexpr std::size_t frames_per_read = 8192;
constexpr float sample_to_view = 1.0F / 32768.0F;
// Refused: a file that delivers less than half of its stated length and lacks more than this.
constexpr std::int32_t silent_tail_limit_seconds = 60;

// The values value_of(0), value_of(1) ... as a range, so a vector appends them into its
// reserved room in one pass, constructing each element once and zeroing nothing.
template <class ValueOf>
class generated_values {
public:
    using value_type = std::invoke_result_t<const ValueOf&, std::size_t>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = generated_values::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        iterator() = default;
        iterator(const ValueOf* value_of, std::size_t index) : value_of_(value_of), index_(index) {}
        value_type operator*() const { return (*value_of_)(index_); }
        iterator& operator++()
        {
            ++index_;
            return *this;
        }
        iterator operator++(int)
        {
            auto before = *this;
            ++index_;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const ValueOf* value_of_ = nullptr;
        std::size_t index_ = 0;
    };

    generated_values(std::size_t count, ValueOf value_of) : count_(count), value_of_(std::move(value_of)) {}
    iterator begin() const { return {&value_of_, 0}; }
    iterator end() const { return {&value_of_, count_}; }

private:
    std::size_t count_;
    ValueOf value_of_;
};

template <class T, class ValueOf>
void append_generated(std::vector<T>& out, std::size_t count, ValueOf value_of)
{
    const generated_values values(count, std::move(value_of));
    out.insert(out.end(), values.begin(), values.end());
}

// The merged channel's sample of one frame: the mean of its channels, truncated toward zero.
// One and two channels, nearly every show file, divide by a constant.
template <std::size_t Channels>
std::int16_t mean_of(const std::int16_t* frame, std::size_t channels)
{
    const std::size_t count = Channels == 0 ? channels : Channels;
    std::int32_t sum = 0;
    for (std::size_t c = 0; c < count; ++c) {
        sum += frame[c];
    }
    return static_cast<std::int16_t>(sum / static_cast<std::int32_t>(count));
}

// Appends interleaved frames to the channel arrays, the merged channel and their full-resolution
// views, each array written once into the room reserved for it.
template <std::size_t Channels>
void append_frames(std::span<const std::int16_t> interleaved, std::size_t channels,
                   std::vector<std::vector<std::int16_t>>& samples, std::vector<std::vector<float>>& views)
{
    const std::size_t stride = Channels == 0 ? channels : Channels;
    const std::size_t frames = interleaved.size() / stride;
    const std::int16_t* in = interleaved.data();
    for (std::size_t c = 0; c < stride; ++c) {
        const auto sample_of = [in, stride, c](std::size_t f) { return in[f * stride + c]; };
        append_generated(samples[c], frames, sample_of);
        append_generated(views[c], frames, [sample_of](std::size_t f) { return static_cast<float>(sample_of(f)) * sample_to_view; });
    }
    const auto merged_of = [in, stride](std::size_t f) { return mean_of<Channels>(in + f * stride, stride); };
    append_generated(samples[stride], frames, merged_of);
    append_generated(views[stride], frames, [merged_of](std::size_t f) { return static_cast<float>(merged_of(f)) * sample_to_view; });
}

void store_frames(std::span<const std::int16_t> interleaved, std::size_t channels,
                  std::vector<std::vector<std::int16_t>>& samples, std::vector<std::vector<float>>& views)
{
    switch (channels) {
    case 1: append_frames<1>(interleaved, channels, samples, views); break;
    case 2: append_frames<2>(interleaved, channels, samples, views); break;
    default: append_frames<0>(interleaved, channels, samples, views); break;
    }
}

}  // namespace

audio_waveform::audio_waveform(const debug_log& dbg_log) : dbg_log_(dbg_log) {}

void audio_waveform::clear()
{
    frames_per_second = 0;
    audio_duration = 0.0;
    frames_recorded = 0;
    recorded_frame_time = 0.0;
    waveforms.clear();
    waveform_merged_index = 0;
    frames_recorded_view = 0;
    recorded_frame_time_view = 0.0;
    waveforms_view.clear();
}

std::int32_t audio_waveform::load_waveform(const std::filesystem::path& file)
{
    clear();
    audio_file_decoder decoder;
    if (decoder.open(file, decoded_frames_per_second) != 0) {
        dbg_log_.log("audio_waveform: unable to read audio: " + decoder.error());
        return -1;
    }
    const std::int32_t channel_count = decoder.channels();
    const double duration = decoder.duration();
    const double frames = std::trunc(decoder.frames_per_second() * duration);
    // Without channels or frames there is nothing to average or to time, so such a file is refused.
    if (channel_count <= 0 || !std::isfinite(frames) || frames < 1.0 ||
        frames > static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        dbg_log_.log("audio_waveform: unable to read audio: no channels or no frames, channels: " +
                     std::to_string(channel_count) + ", duration: " + std::to_string(duration));
        return -1;
    }

    try {
        const auto frame_count = static_cast<std::uint32_t>(frames);
        const auto channels = static_cast<std::size_t>(channel_count);
        // Reserved whole for the stated length, then appended to block by block, so each array is
        // written once, while in cache, and never moves. The full-resolution view (one point per
        // frame and a silent last point) is filled in the same pass. A reservation only claims
        // address space: a damaged length that states far more than the file holds costs memory
        // only for what is decoded, and is refused below.
        std::vector<std::vector<std::int16_t>> samples(channels + 1);
        std::vector<std::vector<float>> views(channels + 1);
        for (std::size_t c = 0; c <= channels; ++c) {
            samples[c].reserve(frame_count);
            views[c].reserve(std::size_t{frame_count} + 1);
        }
        std::size_t frame = 0;
        {
            audio_read_ahead reader(decoder, frames_per_read);
            while (frame < frame_count) {
                const auto block = reader.next();
                if (block.empty()) {
                    break;  // frames the decoder never delivered stay silent
                }
                const std::size_t used = std::min<std::size_t>(block.size() / channels, frame_count - frame);
                store_frames(block.first(used * channels), channels, samples, views);
                frame += used;
            }
        }
        // A file cut short keeps its length with silence after the cut; one whose header claims
        // far more than it holds (a damaged length field) would only fill memory with silence.
        const std::size_t missing = frame_count - frame;
        if (missing > frame && missing > std::size_t{silent_tail_limit_seconds} * decoder.frames_per_second()) {
            dbg_log_.log("audio_waveform: unable to read audio: the file claims " + std::to_string(duration) +
                         " s but holds " + std::to_string(static_cast<double>(frame) / decoder.frames_per_second()) + " s");
            return -1;
        }
        for (std::size_t c = 0; c <= channels; ++c) {
            samples[c].resize(frame_count);
            views[c].resize(std::size_t{frame_count} + 1);
        }

        frames_per_second = decoder.frames_per_second();
        audio_duration = duration;
        frames_recorded = frame_count;
        recorded_frame_time = audio_duration / frames_recorded;
        waveform_merged_index = channel_count;
        waveforms.reserve(samples.size());
        for (auto& channel : samples) {
            waveforms.push_back(std::make_shared<const std::vector<std::int16_t>>(std::move(channel)));
        }
        frames_recorded_view = frame_count + 1;
        recorded_frame_time_view = audio_duration / frames_recorded_view;
        waveforms_view = std::move(views);
    } catch (const std::bad_alloc&) {
        clear();
        dbg_log_.log("audio_waveform: unable to read audio: not enough memory for " + std::to_string(frames) + " frames");
        return -1;
    }
    return 0;
}

void audio_waveform::create_view(double seconds_per_point)
{
    waveforms_view.clear();
    frames_recorded_view = 0;
    recorded_frame_time_view = 0.0;
    if (frames_recorded == 0) {
        return;
    }
    // Clamped so a huge or invalid resolution still gives at least one point, never an overflow.
    const double frames_per_point = seconds_per_point / recorded_frame_time;
    const std::uint64_t step = std::isfinite(frames_per_point) && frames_per_point > 1.0
                                   ? static_cast<std::uint64_t>(std::min(frames_per_point, 4294967296.0))
                                   : 1U;
    frames_recorded_view = static_cast<std::uint32_t>((static_cast<std::uint64_t>(frames_recorded) + step) / step);
    recorded_frame_time_view = audio_duration / frames_recorded_view;
    waveforms_view.reserve(waveforms.size());
    for (const auto& channel : waveforms) {
        std::vector<float> view(frames_recorded_view);
        for (std::uint64_t i = 0; i * step < frames_recorded; ++i) {
            view[i] = static_cast<float>((*channel)[i * step]) * sample_to_view;
        }
        waveforms_view.push_back(std::move(view));
    }
}

}  // namespace Skorvan
