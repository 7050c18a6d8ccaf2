#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Skorvan {

// The 29-byte frame the FSK timecode carries once a second: a preamble, then flags, fire-file id,
// time in milliseconds and checksum, every field Manchester-coded and high byte first.
class fsk_timecode_frame {
public:
    static constexpr std::size_t frame_size = 29;
    static constexpr std::size_t data_size = 8;  // flags, ff_id, time before coding
    static constexpr std::array<std::uint8_t, 9> preamble = {0xAA, 0x55, 0xA9, 0x55, 0xAA, 0x55, 0x95, 0xAA, 0xCC};

    using bytes = std::array<std::uint8_t, frame_size>;

    // Each bit of the byte, most significant first, as the pair 10 (one) or 01 (zero): the high
    // four bits give the first byte. 0x00 -> 55 55, 0x01 -> 55 56, 0xE8 -> A9 95.
    static constexpr std::array<std::uint8_t, 2> manchester(std::uint8_t byte);

    // The frame in sending order; the checksum is crc16 over the eight uncoded data bytes.
    static bytes build(std::uint16_t flags, std::uint16_t ff_id, std::uint32_t time_ms);

    // The checksum register over the uncoded data bytes.
    static std::uint16_t checksum(std::uint16_t flags, std::uint16_t ff_id, std::uint32_t time_ms);

private:
    static constexpr std::uint8_t manchester_nibble(unsigned nibble);
};

constexpr std::uint8_t fsk_timecode_frame::manchester_nibble(unsigned nibble)
{
    unsigned coded = 0;
    for (int bit = 3; bit >= 0; --bit) {
        coded = (coded << 2) | (((nibble >> bit) & 1U) != 0 ? 0b10U : 0b01U);
    }
    return static_cast<std::uint8_t>(coded);
}

constexpr std::array<std::uint8_t, 2> fsk_timecode_frame::manchester(std::uint8_t byte)
{
    return {manchester_nibble(static_cast<unsigned>(byte) >> 4), manchester_nibble(static_cast<unsigned>(byte) & 0x0FU)};
}

}  // namespace Skorvan
