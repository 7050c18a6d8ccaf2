#pragma once

#include "audio/audio_file_decoder.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace Skorvan {

// Decodes on a thread of its own, a few blocks ahead of the reader, so decoding and whatever the
// reader does with the samples run side by side. The decoder belongs to the read-ahead thread
// until the read-ahead is destroyed, which stops and joins it.
class audio_read_ahead {
public:
    audio_read_ahead(audio_file_decoder& decoder, std::size_t frames_per_block);
    ~audio_read_ahead();
    audio_read_ahead(const audio_read_ahead&) = delete;
    audio_read_ahead& operator=(const audio_read_ahead&) = delete;

    // The next block of interleaved frames, empty once the decoder has no more. Valid until the
    // next call.
    std::span<const std::int16_t> next();

private:
    struct filled_block {
        std::size_t index;
        std::size_t samples;
    };

    void decode(const std::stop_token& stop, audio_file_decoder& decoder);

    std::vector<std::vector<std::int16_t>> blocks_;
    // Guards free_ and filled_.
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::size_t> free_;
    std::deque<filled_block> filled_;
    std::optional<std::size_t> in_use_;  // the block last handed to the reader (reader's thread only)
    bool ended_ = false;                 // the reader has seen the end (reader's thread only)
    std::jthread thread_;                // last: starts after the blocks exist, joins before they go
};

}  // namespace Skorvan
