#pragma once

#include "devices/comms_constants.h"

#include <cstdint>
#include <span>

namespace Skorvan {

class unit_protocol;

// Receives each unit frame whose CRC is good, with the receiver it came from, on the serial
// reader thread of its port. `payload` is valid only during the call.
class unit_protocol_rx_interface {
public:
    virtual ~unit_protocol_rx_interface() = default;
    virtual void rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type,
                    std::uint8_t id, std::span<const std::uint8_t> payload) = 0;
};

}  // namespace Skorvan
