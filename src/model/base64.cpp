#include "model/base64.h"

#include <array>

namespace Skorvan {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What each input byte is to the decoder: a digit value 0..63, or one of these.
constexpr std::int8_t not_base64 = -1;
constexpr std::int8_t skipped = -2;
constexpr std::int8_t padding_sign = -3;

constexpr std::array<std::int8_t, 256> make_decode_table()
{
    std::array<std::int8_t, 256> table{};
    table.fill(not_base64);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (const char c : {' ', '\t', '\r', '\n'}) {
        table[static_cast<std::uint8_t>(c)] = skipped;
    }
    table[static_cast<std::uint8_t>('=')] = padding_sign;
    return table;
}

constexpr auto decode_table = make_decode_table();

// Decodes into `out`, which is sized for the most the text can hold and trimmed to what it held.
// Runs on the raw buffer: a large file's text is several megabytes.
template <class Buffer>
bool decode_into(std::string_view text, Buffer& out)
{
    out.resize(text.size() / 4 * 3 + 3);
    auto* write = reinterpret_cast<std::uint8_t*>(out.data());
    std::uint32_t group = 0;
    int digits = 0;
    int padding = 0;
    const char* read = text.data();
    const char* const end = read + text.size();
    while (read != end) {
        // Four digits at once while the text is plain Base64 (no group begun, so no padding seen).
        if (digits == 0 && end - read >= 4) {
            const int a = decode_table[static_cast<std::uint8_t>(read[0])];
            const int b = decode_table[static_cast<std::uint8_t>(read[1])];
            const int c = decode_table[static_cast<std::uint8_t>(read[2])];
            const int d = decode_table[static_cast<std::uint8_t>(read[3])];
            if ((a | b | c | d) >= 0) {
                const auto whole = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
                write[0] = static_cast<std::uint8_t>(whole >> 16);
                write[1] = static_cast<std::uint8_t>(whole >> 8);
                write[2] = static_cast<std::uint8_t>(whole);
                write += 3;
                read += 4;
                continue;
            }
        }
        const std::int8_t value = decode_table[static_cast<std::uint8_t>(*read++)];
        if (value >= 0) {
            if (padding > 0) {
                return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
            if (++digits == 4) {
                write[0] = static_cast<std::uint8_t>(group >> 16);
                write[1] = static_cast<std::uint8_t>(group >> 8);
                write[2] = static_cast<std::uint8_t>(group);
                write += 3;
                group = 0;
                digits = 0;
            }
        } else if (value == skipped) {
            continue;
        } else if (value == padding_sign) {
            // Padding only completes a group of two or three digits.
            if (digits + padding < 2 || digits + padding + 1 > 4) {
                return false;
            }
            ++padding;
        } else {
            return false;
        }
    }
    if (padding > 0 ? digits + padding != 4 : digits != 0) {
        return false;
    }
    if (digits == 2) {
        *write++ = static_cast<std::uint8_t>(group >> 4);
    } else if (digits == 3) {
        write[0] = static_cast<std::uint8_t>(group >> 10);
        write[1] = static_cast<std::uint8_t>(group >> 2);
        write += 2;
    }
    out.resize(static_cast<std::size_t>(write - reinterpret_cast<std::uint8_t*>(out.data())));
    return true;
}

}  // namespace

std::string base64::encode(std::span<const std::uint8_t> bytes)
{
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* write = text.data();
    const std::uint8_t* read = bytes.data();
    const std::uint8_t* const whole_groups_end = read + bytes.size() / 3 * 3;
    for (; read != whole_groups_end; read += 3, write += 4) {
        const std::uint32_t group = (std::uint32_t{read[0]} << 16) | (std::uint32_t{read[1]} << 8) | read[2];
        write[0] = alphabet[(group >> 18) & 0x3F];
        write[1] = alphabet[(group >> 12) & 0x3F];
        write[2] = alphabet[(group >> 6) & 0x3F];
        write[3] = alphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() % 3;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{read[0]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{read[1]} << 8;
        }
        write[0] = alphabet[(group >> 18) & 0x3F];
        write[1] = alphabet[(group >> 12) & 0x3F];
        if (rest == 2) {
            write[2] = alphabet[(group >> 6) & 0x3F];
        }
    }
    return text;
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
