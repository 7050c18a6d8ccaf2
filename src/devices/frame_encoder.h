#pragma once

#include "devices/comms_constants.h"
#include "model/crc16.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Skorvan {

// Builds one frame of either layer: start byte, escaped header and payload bytes with the CRC
// register run over them unescaped, the register high byte first (escaped, not counted), end byte.
class frame_encoder {
public:
    // Reserves room for the worst case, every byte escaped, so building never reallocates.
    explicit frame_encoder(std::size_t unescaped_length)
    {
        frame_.reserve(2 * (unescaped_length + sizeof(crc_)) + 2);
        frame_.push_back(comms_constants::COMMS_SOP_CODE);
    }

    void put(std::uint8_t byte)
    {
        crc_ = crc16::crc16_update(crc_, byte);
        put_escaped(byte);
    }

    void put(std::span<const std::uint8_t> bytes)
    {
        for (const std::uint8_t byte : bytes) {
            put(byte);
        }
    }

    std::vector<std::uint8_t> finish() &&
    {
        put_escaped(static_cast<std::uint8_t>(crc_ >> 8));
        put_escaped(static_cast<std::uint8_t>(crc_));
        frame_.push_back(comms_constants::COMMS_EOP_CODE);
        return std::move(frame_);
    }

private:
    void put_escaped(std::uint8_t byte)
    {
        if (byte >= comms_constants::COMMS_ESCAPE_CODE && byte <= comms_constants::COMMS_SOP_CODE) {
            frame_.push_back(comms_constants::COMMS_ESCAPE_CODE);
            frame_.push_back(static_cast<std::uint8_t>(byte - comms_constants::COMMS_ESCAPE_CODE));
        } else {
            frame_.push_back(byte);
        }
    }

    std::vector<std::uint8_t> frame_;
    std::uint16_t crc_ = crc16::CRC16_INITIALISE;
};

}  // namespace Skorvan
