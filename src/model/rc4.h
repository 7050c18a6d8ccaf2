#pragma once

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
    // Enciphers or deciphers `data` in place.
    static void apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key);

    // The Base64 text of the encipherment of `text`'s UTF-8 bytes.
    static std::string encrypt(std::string_view text, std::string_view key);
    // The same, enciphering the text it is given in place, so a large text is not copied.
    static std::string encrypt_owned(std::string text, std::string_view key);

    // Base64-decodes `base64` and deciphers the bytes as UTF-8 text; none when `base64` is not
    // Base64. The result may be invalid UTF-8 under a wrong key: the JSON reader rejects it.
    static std::optional<std::string> decrypt(std::string_view base64, std::string_view key);
};

}  // namespace Skorvan
