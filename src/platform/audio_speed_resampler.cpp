/*
 * Turns queued 16-bit frames into floats by moving a read position, position_ plus fraction_,
 * forward by the speed for each output frame. render() blends the two input frames around that
 * position, then advance() steps over whole ones and drops used-up queue entries. skip() takes the
 * same steps without output and leaves its finished count for the next render() to report.
 */
#include "platform/audio_speed_resampler.h"

#include <algorithm>
#include <utility>

namespace Skorvan {

namespace {

// Maps -32768 to exactly -1.0 and 32767 to just under 1.0.
constexpr float sample_scale = 1.0F / 32768.0F;

}  // namespace

// At least one channel, because channels_ is used as a divisor.
audio_speed_resampler::audio_speed_resampler(std::int32_t channels)
    : channels_(static_cast<std::size_t>(std::max(channels, 1)))
{
}

void audio_speed_resampler::add_frame(audio_frame frame)
{
    // A frame without a whole input frame in it holds nothing to play; it still counts as played.
    queue_.push_back(std::move(frame));
}

void audio_speed_resampler::reset()
{
    queue_.clear();
    position_ = 0;
    fraction_ = 0.0;
    consumed_ = 0;
    finished_skipped_ = 0;
}

void audio_speed_resampler::skip(std::size_t frames)
{
    for (std::size_t i = 0; i < frames; ++i) {
        while (!queue_.empty() && queue_.front().size() < channels_) {
            queue_.pop_front();
            ++finished_skipped_;
        }
        if (queue_.empty()) {
            return;
        }
        if (advance()) {
            ++finished_skipped_;
        }
    }
}

// NaN fails the comparison too and becomes 0.
void audio_speed_resampler::set_speed(double speed) { speed_ = speed > 0.0 ? speed : 0.0; }

const std::int16_t* audio_speed_resampler::input_frame(std::size_t ahead) const
{
    std::size_t index = position_ + ahead;
    for (const auto& frame : queue_) {
        const std::size_t frames = frame.size() / channels_;
        // With position_ 2 in a frame of 3 and ahead 1, index 3 becomes 0 in the next frame, so
        // blending crosses queue entries.
        if (index < frames) {
            return frame.data() + index * channels_;
        }
        index -= frames;
    }
    return nullptr;
}

// Needs a non-empty queue, since it reads the front entry.
bool audio_speed_resampler::advance()
{
    ++consumed_;
    ++position_;
    if (position_ < queue_.front().size() / channels_) {
        return false;
    }
    queue_.pop_front();
    position_ = 0;
    return true;
}

std::size_t audio_speed_resampler::render(std::span<float> out)
{
    std::size_t finished = std::exchange(finished_skipped_, 0);
    const std::size_t frames = out.size() / channels_;
    for (std::size_t f = 0; f < frames; ++f) {
        // Frames too short to hold one input frame finish at once.
        while (!queue_.empty() && queue_.front().size() < channels_) {
            queue_.pop_front();
            ++finished;
        }
        float* target = out.data() + f * channels_;
        const std::int16_t* current = input_frame(0);
        if (current == nullptr) {
            std::fill(target, target + channels_, 0.0F);
            fraction_ = 0.0;
            continue;
        }
        const std::int16_t* next = input_frame(1);
        if (next == nullptr) {
            // The last input frame has no neighbour yet, so its value is held.
            next = current;
        }
        const auto weight = static_cast<float>(fraction_);
        for (std::size_t c = 0; c < channels_; ++c) {
            const float a = current[c];
            target[c] = (a + (static_cast<float>(next[c]) - a) * weight) * sample_scale;
        }
        fraction_ += speed_;
        // At speed 2.5 from fraction 0, this advances twice and keeps 0.5 as the next weight.
        while (fraction_ >= 1.0 && !queue_.empty()) {
            fraction_ -= 1.0;
            if (advance()) {
                ++finished;
            }
        }
    }
    return finished;
}

}  // namespace Skorvan
