#pragma once

#include <cstdint>
#include <span>

namespace Skorvan {

// Receives each interface-unit frame whose CRC is good, on the serial reader thread of its port.
// `payload` is valid only during the call.
class ciu_protocol_rx_interface {
public:
    virtual ~ciu_protocol_rx_interface() = default;
    virtual void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) = 0;
};

}  // namespace Skorvan
