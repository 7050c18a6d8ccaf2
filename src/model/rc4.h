#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

// The published RC4 stream cipher, with a fresh state for every call: every text starts at the
// first keystream byte, no bytes skipped, no initialisation vector. Deciphering is the same
// operation. Keys are the UTF-8 bytes of a format's key string.
class rc4 {
public:
    // The cipher's bytes one at a time, for deciphering while decoding.
    class keystream {
    public:
        // Throws std::invalid_argument for an empty key.
        explicit keystream(std::span<const std::uint8_t> key);

        std::uint8_t next()
        {
            i_ = (i_ + 1) & 0xFF;
            const std::uint32_t at_i = state_[i_];
            j_ = (j_ + at_i) & 0xFF;
            const std::uint32_t at_j = state_[j_];
            state_[i_] = at_j;
            state_[j_] = at_i;
            return static_cast<std::uint8_t>(state_[(at_i + at_j) & 0xFF]);
        }

        // Enciphers `data` in place with the next data.size() bytes.
        void apply(std::span<std::uint8_t> data);

    private:
        // Held as 32-bit words: byte-sized entries cost partial-register stalls in the byte loop,
        // which runs over every byte of a file of several megabytes.
        std::array<std::uint32_t, 256> state_{};
        std::uint32_t i_ = 0;
        std::uint32_t j_ = 0;
    };

    // Enciphers or deciphers `data` in place.
    static void apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key);

    // The Base64 text of the encipherment of `text`'s UTF-8 bytes.
    static std::string encrypt(std::string_view text, std::string_view key);
    // The same, enciphering the text it is given in place, so a large text is not copied.
    static std::string encrypt_owned(std::string text, std::string_view key);

    // Base64-decodes `base64` and deciphers the bytes as UTF-8 text, in one pass; none when
    // `base64` is not Base64. The result may be invalid UTF-8 under a wrong key: the JSON reader
    // rejects it. The text has room for `spare_capacity` more bytes, which a reader that looks past
    // the end may need, so it is never copied to add them.
    static std::optional<std::string> decrypt(std::string_view base64, std::string_view key,
                                              std::size_t spare_capacity = 0);
};

}  // namespace Skorvan
