#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// Standard alphabet, "=" padding, one line.
class base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    // The same into `text`, whose room is used again.
    static void encode_into(std::span<const std::uint8_t> bytes, std::string& text);
    // None when the text is not Base64. Line breaks and spaces are skipped, as hand-edited or
    // mailed files carry them.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
    // The same bytes in a string, for callers that go on to treat them as text.
    static std::optional<std::string> decode_to_string(std::string_view text);
};

}  // namespace Skorvan
