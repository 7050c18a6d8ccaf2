#pragma once

#include <cstdint>
#include <vector>

namespace Skorvan {

class unit_protocol;

// Takes a finished unit frame to be wrapped into an interface-unit frame for the interface that
// `proto` serves. May be called from several threads at once.
class unit_protocol_tx_interface {
public:
    virtual ~unit_protocol_tx_interface() = default;
    virtual void tx(unit_protocol& proto, std::vector<std::uint8_t> frame) = 0;
};

}  // namespace Skorvan
