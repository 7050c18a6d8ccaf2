#pragma once

#include <cstdint>

namespace Skorvan {

// Receives every byte a serial port reads, one at a time, in arrival order, on the port's reader
// thread. Throwing from `rx` makes the port close and reopen.
class serial_port_rx_interface {
public:
    virtual ~serial_port_rx_interface() = default;
    virtual void rx(std::uint8_t b) = 0;
};

}  // namespace Skorvan
