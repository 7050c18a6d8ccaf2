#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Skorvan {

// Checksum of firmware images. The state is kept complemented, so it starts at 0xFFFFFFFF with an
// inner register of 0 and is compared with a unit's value as it stands.
class crc32 {
public:
    static constexpr std::uint32_t CRC32_INITIALISE = 0xFFFFFFFF;
    static const std::array<std::uint32_t, 256> crc32_table;

    static constexpr std::uint32_t crc32_update(std::uint32_t state, std::uint8_t byte);
    static std::uint32_t compute(std::span<const std::uint8_t> bytes, std::uint32_t state = CRC32_INITIALISE);

private:
    static constexpr std::array<std::uint32_t, 256> make_table();
};

constexpr std::array<std::uint32_t, 256> crc32::make_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1U) ? (value >> 1) ^ 0xEDB88320U : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> crc32::crc32_table = crc32::make_table();

constexpr std::uint32_t crc32::crc32_update(std::uint32_t state, std::uint8_t byte)
{
    const std::uint32_t r = ~state;
    return ~(crc32_table[(r ^ byte) & 0xFFU] ^ (r >> 8));
}

}  // namespace Skorvan
