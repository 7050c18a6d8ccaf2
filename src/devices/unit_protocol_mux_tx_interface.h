#pragma once

#include "devices/comms_constants.h"

#include <cstdint>
#include <span>

namespace Skorvan {

class unit_protocol_mux;

// One transmit path of a multiplexer (a connected interface unit): sends one transmission of a
// transaction as a unit frame through the unit frame layer it uses for `mux`. Called on the
// multiplexer's worker thread; `reply` is always false. `urgent` tells whether the transaction
// overtakes ordinary ones in the multiplexer's queue; the frame on the wire is the same either way.
class unit_protocol_mux_tx_interface {
public:
    virtual ~unit_protocol_mux_tx_interface() = default;
    virtual void tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type,
                    std::uint8_t id, std::span<const std::uint8_t> payload, bool urgent) = 0;
};

}  // namespace Skorvan
