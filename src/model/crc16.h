#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Skorvan {

// CRC of both serial frame layers, unit log records and FSK timecode frames. The table is the
// CRC-16/MODBUS table with each entry's bytes exchanged, so the register equals the MODBUS CRC
// byte-swapped and senders append its high byte first.
class crc16 {
public:
    static constexpr std::uint16_t CRC16_INITIALISE = 0xFFFF;
    static const std::array<std::uint16_t, 256> crc16_table;

    static constexpr std::uint16_t crc16_update(std::uint16_t crc, std::uint8_t byte);
    static std::uint16_t compute(std::span<const std::uint8_t> bytes, std::uint16_t crc = CRC16_INITIALISE);

private:
    static constexpr std::array<std::uint16_t, 256> make_table();
};

constexpr std::array<std::uint16_t, 256> crc16::make_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t value = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1U) ? static_cast<std::uint16_t>((value >> 1) ^ 0xA001U) : static_cast<std::uint16_t>(value >> 1);
        }
        table[i] = static_cast<std::uint16_t>((value << 8) | (value >> 8));
    }
    return table;
}

inline constexpr std::array<std::uint16_t, 256> crc16::crc16_table = crc16::make_table();

constexpr std::uint16_t crc16::crc16_update(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(crc << 8) ^ crc16_table[((crc >> 8) ^ byte) & 0xFFU]);
}

}  // namespace Skorvan
