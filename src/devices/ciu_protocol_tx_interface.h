#pragma once

#include <cstdint>
#include <vector>

namespace Skorvan {

// Takes a finished, escaped interface-unit frame for the wire (the owner writes it to its port).
// May be called from several threads at once.
class ciu_protocol_tx_interface {
public:
    virtual ~ciu_protocol_tx_interface() = default;
    virtual void tx(std::vector<std::uint8_t> frame) = 0;
};

}  // namespace Skorvan
