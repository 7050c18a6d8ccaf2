#pragma once

// Firmware images built by the tests themselves: the binary with its validation block, its Intel
// HEX text and the enciphered file text around that.

#include "build_settings.h"
#include "model/base64.h"
#include "model/rc4.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace Skorvan::testing::firmware {

using bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t block_at = 0x9000;
inline constexpr std::size_t shortest_image = 0x9014;

// An image of `size` bytes (at least the shortest) for `unit_type` carrying `version`.
inline bytes image(std::uint8_t unit_type, std::uint16_t version, std::size_t size = shortest_image + 0x120)
{
    bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>((i * 7 + (i >> 8) * 13 + 1) & 0xFF);
    }
    const bytes block{0x24, 0x24, 0, 0, 0, unit_type, 0, 0, 0x24, 0x24, 0, 0,
                      static_cast<std::uint8_t>(version >> 8), static_cast<std::uint8_t>(version), 0, 0,
                      0x24, 0x24, 0, 0};
    std::copy(block.begin(), block.end(), out.begin() + block_at);
    return out;
}

// One record line with its checksum, upper case, no line end.
inline std::string record(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data)
{
    bytes body{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
               static_cast<std::uint8_t>(address), type};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const auto b : body) {
        sum += b;
    }
    body.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    std::string line = ":";
    char digits[3];
    for (const auto b : body) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        line += digits;
    }
    return line;
}

inline std::string end_of_file() { return record(1, 0, {}); }

inline std::string extended_linear(std::uint16_t upper)
{
    const bytes data{static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
    return record(4, 0, data);
}

// The Intel HEX text of `image`: 16-byte data records, an extended linear address record at
// every 64 KiB, an end-of-file record.
inline std::string intel_hex(std::span<const std::uint8_t> image, const std::string& line_end = "\n")
{
    std::string text;
    for (std::size_t at = 0; at < image.size(); at += 16) {
        if (at % 0x10000 == 0 && at != 0) {
            text += extended_linear(static_cast<std::uint16_t>(at >> 16)) + line_end;
        }
        const auto n = std::min<std::size_t>(16, image.size() - at);
        text += record(0, static_cast<std::uint16_t>(at & 0xFFFF), image.subspan(at, n)) + line_end;
    }
    return text + end_of_file() + line_end;
}

// The text of a firmware image file holding `hex`.
inline std::string file_text(const std::string& hex, std::string_view key = build_settings::firmware_image_key)
{
    const bytes hex_bytes(hex.begin(), hex.end());
    return rc4::encrypt(base64::encode(hex_bytes), key);
}

}  // namespace Skorvan::testing::firmware
