#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// The strings of the binary data files: the UTF-8 byte count as an unsigned integer in 7-bit
// groups, lowest first, the high bit set on every byte but the last; then the bytes.
class length_prefixed_string {
public:
    // The longest count accepted on reading, as a 32-bit signed count.
    static constexpr std::uint64_t max_length = 0x7FFFFFFF;

    static void write(std::vector<std::uint8_t>& out, std::string_view text);

    // Reads one string at `offset` and moves `offset` past it; none when the bytes end early or
    // the count is malformed, `offset` then unchanged.
    static std::optional<std::string> read(std::span<const std::uint8_t> in, std::size_t& offset);
};

}  // namespace Skorvan
