#pragma once

#include "platform/audio_graph.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace Skorvan {

// Plays queued frames of interleaved 16-bit samples out as floats in -1..+1 at a speed factor,
// interpolating linearly between neighbouring input frames, and counts the queued frames it has
// finished. Not locked: its owner serialises the calls.
class audio_speed_resampler {
public:
    explicit audio_speed_resampler(std::int32_t channels);

    void add_frame(audio_frame frame);
    // Forgets every queued frame, the position inside the current one and the frames consumed.
    void reset();
    // Passes over the next `frames` queued input frames; a queued frame passed to its end counts
    // as finished at the next render.
    void skip(std::size_t frames);
    // 1.0 plays the input as it is; values below 0 count as 0 (the output holds still).
    void set_speed(double speed);

    // Fills `out` with whole output frames (channels floats each), silence once the queue is
    // empty, and returns how many queued frames were played to their end while doing so.
    std::size_t render(std::span<float> out);

    std::size_t queued_frames() const { return queue_.size(); }
    // Input frames played or passed over since the last reset, with the part of the next one.
    double consumed_frames() const { return static_cast<double>(consumed_) + fraction_; }

private:
    // Input frame `ahead` frames after the current position, or null past the queue's end.
    const std::int16_t* input_frame(std::size_t ahead) const;
    // Moves one input frame on; true when that finished a queued frame.
    bool advance();

    std::size_t channels_;
    std::deque<audio_frame> queue_;
    std::size_t position_ = 0;  // input frame inside queue_.front()
    double fraction_ = 0.0;     // between position_ and the next input frame
    double speed_ = 1.0;
    std::size_t consumed_ = 0;         // input frames advanced over since the last reset
    std::size_t finished_skipped_ = 0;  // queued frames skip() finished, told at the next render
};

}  // namespace Skorvan
