#pragma once

// Unit log records as a unit stores them, built apart from the code that reads them.

#include "support/unit_simulator/sim_frames.h"

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline byte_vector hex_bytes(const std::string& text)
{
    byte_vector bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

// Log number, type, ticks, length, data and the CRC (high byte first), unescaped.
inline byte_vector log_record_body(std::uint32_t log_number, std::uint8_t type, std::uint32_t ticks,
                                   std::span<const std::uint8_t> data)
{
    byte_vector body;
    for (int shift = 24; shift >= 0; shift -= 8) {
        body.push_back(static_cast<std::uint8_t>(log_number >> shift));
    }
    body.push_back(type);
    for (int shift = 24; shift >= 0; shift -= 8) {
        body.push_back(static_cast<std::uint8_t>(ticks >> shift));
    }
    body.push_back(static_cast<std::uint8_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    const std::uint16_t crc = sim_frames::crc_over(body);
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    body.push_back(static_cast<std::uint8_t>(crc));
    return body;
}

// The start byte and the escaped body, as stored in the log region.
inline byte_vector stored_log_record(std::span<const std::uint8_t> body)
{
    byte_vector stored{0xFF};
    for (const std::uint8_t b : body) {
        if (b == 0xFE || b == 0xFF) {
            stored.push_back(0xFE);
            stored.push_back(static_cast<std::uint8_t>(b + 2));
        } else {
            stored.push_back(b);
        }
    }
    return stored;
}

inline byte_vector stored_log_record(std::uint32_t log_number, std::uint8_t type, std::uint32_t ticks,
                                     std::span<const std::uint8_t> data = {})
{
    return stored_log_record(log_record_body(log_number, type, ticks, data));
}

}  // namespace Skorvan::testing
