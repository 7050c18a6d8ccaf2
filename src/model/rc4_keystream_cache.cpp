#include "model/rc4_keystream_cache.h"

#include "model/rc4.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Skorvan {
namespace {

using slice = std::vector<std::uint8_t>;

void combine(std::span<std::uint8_t> data, const std::uint8_t* stream)
{
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= data.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::uint64_t with;
        std::memcpy(&word, data.data() + at, sizeof word);
        std::memcpy(&with, stream + at, sizeof with);
        word ^= with;
        std::memcpy(data.data() + at, &word, sizeof word);
    }
    for (; at < data.size(); ++at) {
        data[at] ^= stream[at];
    }
}

}  // namespace

// One key's stream: its first slices, and the cipher's state after the last of them.
struct rc4_keystream_cache::kept_stream {
    explicit kept_stream(std::span<const std::uint8_t> key) : after(key) {}
    std::vector<std::shared_ptr<const slice>> slices;
    rc4::keystream after;
};

// The kept slices that cover a text from its first byte, and the state after them when the text
// runs past them.
struct rc4_keystream_cache::stream_part {
    std::vector<std::shared_ptr<const slice>> slices;
    std::size_t skipped = 0;  // bytes of the first slice before the text's first
    std::optional<rc4::keystream> rest;
};

rc4_keystream_cache::rc4_keystream_cache(limits kept) : limits_(kept) {}

rc4_keystream_cache::~rc4_keystream_cache() = default;

rc4_keystream_cache& rc4_keystream_cache::shared()
{
    static rc4_keystream_cache cache(data_file_limits);
    return cache;
}

bool rc4_keystream_cache::take_part(std::span<const std::uint8_t> key, std::size_t from, std::size_t size,
                                    stream_part& part)
{
    const std::string name(reinterpret_cast<const char*>(key.data()), key.size());
    std::lock_guard lock(mutex_);
    auto at = streams_.find(name);
    if (at == streams_.end()) {
        if (streams_.size() >= limits_.keys) {
            return false;
        }
        at = streams_.emplace(name, std::make_unique<kept_stream>(key)).first;
    }
    kept_stream& stream = *at->second;
    // Made under the lock: another reader of the key waits for the slices rather than making
    // them too.
    const std::size_t end = std::min(from + size, limits_.bytes_per_key);
    while (stream.slices.size() * limits_.slice_bytes < end) {
        auto made = std::make_shared<slice>(limits_.slice_bytes, std::uint8_t{0});
        stream.after.apply(*made);
        stream.slices.push_back(std::move(made));
    }
    if (from < end) {
        const std::size_t first = from / limits_.slice_bytes;
        const std::size_t covering = (end + limits_.slice_bytes - 1) / limits_.slice_bytes;
        part.slices.assign(stream.slices.begin() + static_cast<std::ptrdiff_t>(first),
                           stream.slices.begin() + static_cast<std::ptrdiff_t>(covering));
        part.skipped = from % limits_.slice_bytes;
    }
    if (from + size > stream.slices.size() * limits_.slice_bytes) {
        part.rest = stream.after;
    }
    return true;
}

void rc4_keystream_cache::apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key)
{
    running_cipher(*this, key).apply(data);
}

rc4_keystream_cache::running_cipher::running_cipher(rc4_keystream_cache& cache, std::span<const std::uint8_t> key)
    : cache_(cache), key_(reinterpret_cast<const char*>(key.data()), key.size())
{
    if (key.empty()) {
        static_cast<void>(rc4::keystream(key));  // refuses it as the cipher does
    }
}

void rc4_keystream_cache::running_cipher::apply(std::span<std::uint8_t> piece)
{
    const auto key = std::span(reinterpret_cast<const std::uint8_t*>(key_.data()), key_.size());
    if (piece.empty()) {
        return;
    }
    if (!beyond_kept_) {
        stream_part part;
        if (!cache_.take_part(key, at_, piece.size(), part)) {
            // A key the cache has no room for is enciphered as before: from its first byte.
            beyond_kept_.emplace(key);
            for (std::size_t skipped = 0; skipped < at_; ++skipped) {
                beyond_kept_->next();
            }
        }
        // Combined outside the lock: a kept slice never changes.
        std::size_t skipped = part.skipped;
        for (const auto& kept : part.slices) {
            const std::size_t count = std::min(piece.size(), kept->size() - skipped);
            combine(piece.first(count), kept->data() + skipped);
            piece = piece.subspan(count);
            at_ += count;
            skipped = 0;
        }
        if (part.rest) {
            beyond_kept_ = std::move(part.rest);
        }
    }
    if (beyond_kept_) {
        beyond_kept_->apply(piece);
        at_ += piece.size();
    }
}

}  // namespace Skorvan
