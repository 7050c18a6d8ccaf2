#include "model/base64.h"

#include "model/base64_decoder.h"
#include "model/base64_simd.h"

#include <array>
#include <cstring>

namespace Skorvan {
namespace {

using base64_decoder::alphabet;

// Decodes into `out`, sized for the most the text can hold and trimmed to what it held.
template <class Buffer>
bool decode_into(std::string_view text, Buffer& out)
{
    out.resize(base64_decoder::size_bound(text));
    const auto written = base64_decoder::decode(text, reinterpret_cast<std::uint8_t*>(out.data()));
    if (!written) {
        return false;
    }
    out.resize(*written);
    return true;
}

// The two digits of every 12 bits, so a group of three bytes is two look-ups.
constexpr std::array<std::array<char, 2>, 4096> make_digit_pairs()
{
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {alphabet[i >> 6], alphabet[i & 0x3F]};
    }
    return pairs;
}

constexpr auto digit_pairs = make_digit_pairs();

}  // namespace

std::string base64::encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    encode_into(bytes, text);
    return text;
}

void base64::encode_into(std::span<const std::uint8_t> bytes, std::string& text)
{
    // Sized, not filled: every digit is written below, and a text used again for pieces of one size
    // is not cleared and refilled each time.
    text.resize((bytes.size() + 2) / 3 * 4);
    char* write = text.data();
    const std::size_t in_blocks = base64_simd::encode_blocks(bytes.data(), bytes.size(), write);
    write += in_blocks / 3 * 4;
    const std::uint8_t* read = bytes.data() + in_blocks;
    const std::uint8_t* const whole_groups_end = bytes.data() + bytes.size() / 3 * 3;
    for (; read != whole_groups_end; read += 3, write += 4) {
        const std::uint32_t group = (std::uint32_t{read[0]} << 16) | (std::uint32_t{read[1]} << 8) | read[2];
        std::memcpy(write, digit_pairs[group >> 12].data(), 2);
        std::memcpy(write + 2, digit_pairs[group & 0xFFF].data(), 2);
    }
    const std::size_t rest = bytes.size() % 3;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{read[0]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{read[1]} << 8;
        }
        write[0] = alphabet[(group >> 18) & 0x3F];
        write[1] = alphabet[(group >> 12) & 0x3F];
        write[2] = rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        write[3] = '=';
    }
}

std::optional<std::vector<std::uint8_t>> base64::decode(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    if (!decode_into(text, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> base64::decode_to_string(std::string_view text)
{
    std::string bytes;
    if (!decode_into(text, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Skorvan
