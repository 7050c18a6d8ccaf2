/*
 * Decodes ahead on its own thread and passes blocks of samples to the caller of `next`. Block
 * indices travel from free_ to filled_ to in_use_ and back, with mutex_ guarding the queues and
 * changed_ waking either side. A block without samples marks the end.
 */
#include "audio/audio_read_ahead.h"

#include <algorithm>

namespace Skorvan {

namespace {

// Enough blocks in flight that neither side waits on the other's short stalls.
constexpr std::size_t blocks_in_flight = 8;

}  // namespace

audio_read_ahead::audio_read_ahead(audio_file_decoder& decoder, std::size_t frames_per_block)
    : blocks_(blocks_in_flight,
              std::vector<std::int16_t>(frames_per_block * static_cast<std::size_t>(std::max(decoder.channels(), 1))))
{
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        free_.push_back(i);
    }
    // The thread keeps a reference to the decoder, which must outlive it.
    thread_ = std::jthread([this, &decoder](const std::stop_token& stop) { decode(stop, decoder); });
}

audio_read_ahead::~audio_read_ahead()
{
    thread_.request_stop();
}

void audio_read_ahead::decode(const std::stop_token& stop, audio_file_decoder& decoder)
{
    while (true) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [this] { return !free_.empty(); })) {
                return;
            }
            index = free_.front();
            free_.pop_front();
        }
        // Runs unlocked: the index is in neither queue, so no one else touches this block.
        const std::size_t frames = decoder.read_frames(blocks_[index]);
        const std::size_t samples = frames * static_cast<std::size_t>(std::max(decoder.channels(), 1));
        {
            const std::lock_guard lock(mutex_);
            filled_.push_back({index, samples});
        }
        changed_.notify_all();
        if (frames == 0 || stop.stop_requested()) {
            return;
        }
    }
}

std::span<const std::int16_t> audio_read_ahead::next()
{
    if (ended_) {
        return {};
    }
    std::unique_lock lock(mutex_);
    // The span from the previous call is valid until here; its block may now be overwritten.
    if (in_use_) {
        free_.push_back(*in_use_);
        in_use_.reset();
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !filled_.empty(); });
    const filled_block block = filled_.front();
    filled_.pop_front();
    in_use_ = block.index;
    if (block.samples == 0) {
        // Remembered because the thread has finished, and another wait would never return.
        ended_ = true;
        return {};
    }
    return std::span<const std::int16_t>(blocks_[block.index].data(), block.samples);
}

}  // namespace Skorvan
