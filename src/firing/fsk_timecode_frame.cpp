/*
 * Lays the preamble, the coded data bytes and the coded checksum into one fixed array, with
 * data_bytes giving checksum and build the same byte order.
 */
#include "firing/fsk_timecode_frame.h"

#include "model/crc16.h"

#include <algorithm>

namespace Skorvan {

namespace {

// A time of 1000 ms is 0x000003E8, so the last four bytes are 00 00 03 E8.
std::array<std::uint8_t, fsk_timecode_frame::data_size> data_bytes(std::uint16_t flags, std::uint16_t ff_id, std::uint32_t time_ms)
{
    return {static_cast<std::uint8_t>(flags >> 8),   static_cast<std::uint8_t>(flags & 0xFFU),
            static_cast<std::uint8_t>(ff_id >> 8),   static_cast<std::uint8_t>(ff_id & 0xFFU),
            static_cast<std::uint8_t>(time_ms >> 24), static_cast<std::uint8_t>((time_ms >> 16) & 0xFFU),
            static_cast<std::uint8_t>((time_ms >> 8) & 0xFFU), static_cast<std::uint8_t>(time_ms & 0xFFU)};
}

}  // namespace

std::uint16_t fsk_timecode_frame::checksum(std::uint16_t flags, std::uint16_t ff_id, std::uint32_t time_ms)
{
    const auto data = data_bytes(flags, ff_id, time_ms);
    return crc16::compute(data);
}

fsk_timecode_frame::bytes fsk_timecode_frame::build(std::uint16_t flags, std::uint16_t ff_id, std::uint32_t time_ms)
{
    bytes frame{};
    auto out = std::copy(preamble.begin(), preamble.end(), frame.begin());
    // Holds out by reference, so each call continues where the last one stopped. The 9 preamble
    // bytes, 8 x 2 data bytes and 2 x 2 checksum bytes fill the 29 exactly; nothing here checks
    // the bound.
    const auto put = [&out](std::uint8_t byte) {
        const auto coded = manchester(byte);
        *out++ = coded[0];
        *out++ = coded[1];
    };
    for (const std::uint8_t byte : data_bytes(flags, ff_id, time_ms)) {
        put(byte);
    }
    const std::uint16_t crc = checksum(flags, ff_id, time_ms);
    put(static_cast<std::uint8_t>(crc >> 8));
    put(static_cast<std::uint8_t>(crc & 0xFFU));
    return frame;
}

}  // namespace Skorvan
