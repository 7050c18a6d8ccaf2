#pragma once

// The interface-unit frame: what travels on the serial link. It names the interface of the
// interface unit the contents belong to (mask bits COMMS_INTERFACE_*) and carries a payload, for
// unit traffic one whole unit frame.
//
//     start 0x55 | mask u16 BE | payload 0..2046 | CRC u16 BE (high first) | end 0x54
//
// Everything between start and end is escaped (0x53/0x54/0x55 -> 0x53, byte - 0x53).
//
// Sending: `tx` builds the frame and hands it to the transmit interface; `build_frame` gives the
// bytes directly. Sending keeps no state, so any thread may send at any time.
// Receiving: feed every byte from the port to `rx`, from one thread; each intact frame reaches
// the receive interface. Broken, cut-off and over-long frames are dropped without a report.

#include "devices/ciu_protocol_rx_interface.h"
#include "devices/ciu_protocol_tx_interface.h"
#include "devices/frame_unescaper.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Skorvan {

class debug_log;

enum ciu_protocol_rx_states : std::int32_t {
    CIU_PROTOCOL_RX_STATE_WAIT_SOP = 0,
    CIU_PROTOCOL_RX_STATE_INTERFACE1 = 1,  // expecting the mask's high byte
    CIU_PROTOCOL_RX_STATE_INTERFACE0 = 2,  // its low byte
    CIU_PROTOCOL_RX_STATE_PAYLOAD = 3,
};

class ciu_protocol {
public:
    // Payload and CRC bytes one received frame may hold.
    static constexpr std::size_t PC_COMMS_MUX_RX_BUFFER_SIZE_MAX = 2048;

    // Either interface may be null: a passive detector only receives.
    ciu_protocol(const debug_log& dbg_log, ciu_protocol_rx_interface* rx_if, ciu_protocol_tx_interface* tx_if);

    void tx(std::uint16_t interfaces, std::span<const std::uint8_t> payload) const;
    void rx(std::uint8_t b);

    static std::vector<std::uint8_t> build_frame(std::uint16_t interfaces, std::span<const std::uint8_t> payload);

private:
    void deliver();

    const debug_log& dbg_log_;
    ciu_protocol_rx_interface* rx_if_;
    ciu_protocol_tx_interface* tx_if_;
    frame_unescaper unescaper_;
    ciu_protocol_rx_states rx_state_ = CIU_PROTOCOL_RX_STATE_WAIT_SOP;
    std::uint16_t rx_interfaces_ = 0;
    std::vector<std::uint8_t> rx_buffer_;  // allocated once, PC_COMMS_MUX_RX_BUFFER_SIZE_MAX bytes
    std::size_t rx_buffer_size_ = 0;
};

}  // namespace Skorvan
