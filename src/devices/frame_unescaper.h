#pragma once

#include "devices/comms_constants.h"
#include "model/crc16.h"

#include <cstdint>

namespace Skorvan {

// The byte layer shared by both frame receivers: start and end bytes, escapes and the CRC
// register. A start byte restarts a frame wherever it comes, even straight after an escape byte;
// bytes outside a frame are ignored. The layer above keeps its own field states and calls
// `abandon` when it gives up on a frame.
class frame_unescaper {
public:
    enum class step { ignored, started, ended, data };

    // Classifies one byte from the line; for `data`, `byte` is replaced by its unescaped value,
    // already counted in the CRC register.
    step feed(std::uint8_t& byte)
    {
        if (byte == comms_constants::COMMS_SOP_CODE) {
            in_frame_ = true;
            escaping_ = false;
            crc_ = crc16::CRC16_INITIALISE;
            return step::started;
        }
        if (!in_frame_) {
            return step::ignored;
        }
        if (byte == comms_constants::COMMS_EOP_CODE) {
            in_frame_ = false;
            return step::ended;
        }
        if (byte == comms_constants::COMMS_ESCAPE_CODE) {
            escaping_ = true;
            return step::ignored;
        }
        if (escaping_) {
            byte = static_cast<std::uint8_t>(byte + comms_constants::COMMS_ESCAPE_CODE);
            escaping_ = false;
        }
        crc_ = crc16::crc16_update(crc_, byte);
        return step::data;
    }

    // A frame whose register is 0 at its end byte, the CRC bytes included, is intact.
    bool crc_good() const { return crc_ == 0; }

    void abandon() { in_frame_ = false; }

private:
    bool in_frame_ = false;
    bool escaping_ = false;
    std::uint16_t crc_ = crc16::CRC16_INITIALISE;
};

}  // namespace Skorvan
