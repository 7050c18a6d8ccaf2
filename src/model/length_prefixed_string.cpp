/*
 * Encodes strings behind their own byte count, so that several can be appended to one buffer and
 * read back in turn by passing the same offset along.
 */
#include "model/length_prefixed_string.h"

namespace Skorvan {
namespace {

// Five groups of 7 bits hold any 32-bit count.
constexpr int max_prefix_bytes = 5;

}  // namespace

void length_prefixed_string::write(std::vector<std::uint8_t>& out, std::string_view text)
{
    std::uint64_t count = text.size();
    // 300 bytes (0x12C) give 0xAC 0x02: the low seven bits 0x2C with the high bit set, then 300 >>
    // 7 = 2.
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>((count & 0x7F) | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
    out.insert(out.end(), text.begin(), text.end());
}

std::optional<std::string> length_prefixed_string::read(std::span<const std::uint8_t> in, std::size_t& offset)
{
    std::size_t at = offset;
    std::uint64_t count = 0;
    for (int group = 0;; ++group) {
        if (group == max_prefix_bytes || at >= in.size()) {
            return std::nullopt;
        }
        const std::uint8_t byte = in[at++];
        count |= std::uint64_t{byte & 0x7FU} << (7 * group);
        if ((byte & 0x80U) == 0) {
            break;
        }
    }
    // `at` cannot exceed the size here, so the subtraction does not wrap, and an oversized count
    // is refused before anything is allocated.
    if (count > max_length || count > in.size() - at) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(in.data() + at), static_cast<std::size_t>(count));
    offset = at + static_cast<std::size_t>(count);
    return text;
}

}  // namespace Skorvan
