#pragma once

#include "model/rc4.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Skorvan {

// The RC4 keystream of each key, kept once made. Every text of a format is enciphered from the
// first keystream byte with the format's one key, so the stream of a key is the same for every
// file: made once, the next save or load of a show only combines its bytes with it, where making
// it again costs the cipher's serial byte loop, the largest cost of saving or loading a large
// show. The first `bytes_per_key` bytes of a key are kept, of `keys` keys at most; a longer text
// carries on from the kept state, and another key is enciphered as before. Safe to use from any
// thread.
class rc4_keystream_cache {
public:
    struct limits {
        std::size_t slice_bytes;    // the stream is kept in slices of this size, made as needed
        std::size_t bytes_per_key;  // a multiple of slice_bytes
        std::size_t keys;
    };
    // The data files' keys are each format's own, so there are only a few; a show of 200,000
    // cues has 66 MB of text, and a key's stream is only made as far as its longest text.
    static constexpr limits data_file_limits{std::size_t{256} << 10, std::size_t{128} << 20, 16};

    explicit rc4_keystream_cache(limits kept);
    ~rc4_keystream_cache();
    rc4_keystream_cache(const rc4_keystream_cache&) = delete;
    rc4_keystream_cache& operator=(const rc4_keystream_cache&) = delete;

    // The one the cipher's whole-buffer calls use (rc4::apply).
    static rc4_keystream_cache& shared();

    // Enciphers or deciphers `data` in place with the keystream of `key`, as rc4::apply does.
    // Throws std::invalid_argument for an empty key.
    void apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key);

    // Enciphers one text handed a piece at a time, each piece with the keystream bytes after the
    // last piece's: the pieces come out as the whole text would.
    class running_cipher {
    public:
        // Throws std::invalid_argument for an empty key.
        running_cipher(rc4_keystream_cache& cache, std::span<const std::uint8_t> key);
        void apply(std::span<std::uint8_t> piece);

    private:
        rc4_keystream_cache& cache_;
        std::string key_;
        std::size_t at_ = 0;  // keystream bytes used so far
        // The cipher itself once the text runs past the kept stream, or for a key not kept.
        std::optional<rc4::keystream> beyond_kept_;
    };

private:
    struct kept_stream;
    struct stream_part;
    bool take_part(std::span<const std::uint8_t> key, std::size_t from, std::size_t size, stream_part& part);

    const limits limits_;
    std::mutex mutex_;  // guards streams_
    std::map<std::string, std::unique_ptr<kept_stream>, std::less<>> streams_;
};

}  // namespace Skorvan
