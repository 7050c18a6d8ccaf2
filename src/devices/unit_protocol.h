#pragma once

// The unit frame: one packet of the unit protocol, carried whole (start and end bytes included)
// as the payload of an interface-unit frame, and so escaped twice on the wire.
//
//     start 0x55 | addressing u32 BE | id u8 | payload 0..2046 | CRC u16 BE | end 0x54
//     addressing: bit 31 reply, bits 20-27 packet type, bits 0-9 unit address, the rest zero
//
// Sending: `tx` builds the frame and hands it, with this object, to the transmit interface, which
// wraps it for the interface this object serves; `build_frame` gives the bytes directly (a unit
// simulator sends replies with it). Sending keeps no state.
// Receiving: feed every byte of each delivered interface-unit payload of this object's interface
// to `rx`, in order, from one thread. The receiver keeps its state across interface-unit frames,
// so a unit frame split over two of them is still reassembled.

#include "devices/comms_constants.h"
#include "devices/frame_unescaper.h"
#include "devices/unit_protocol_rx_interface.h"
#include "devices/unit_protocol_tx_interface.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Skorvan {

class debug_log;

enum unit_protocol_rx_states : std::int32_t {
    UNIT_PROTOCOL_RX_STATE_WAIT_SOP = 0,
    UNIT_PROTOCOL_RX_STATE_ADDRESSING3 = 1,  // the four addressing bytes, most significant first
    UNIT_PROTOCOL_RX_STATE_ADDRESSING2 = 2,
    UNIT_PROTOCOL_RX_STATE_ADDRESSING1 = 3,
    UNIT_PROTOCOL_RX_STATE_ADDRESSING0 = 4,
    UNIT_PROTOCOL_RX_STATE_ID0 = 5,
    UNIT_PROTOCOL_RX_STATE_PAYLOAD = 6,
};

class unit_protocol {
public:
    // Payload and CRC bytes one received frame may hold.
    static constexpr std::size_t UNIT_COMMS_RX_BUFFER_SIZE_MAX = 2048;

    // Either interface may be null.
    unit_protocol(const debug_log& dbg_log, unit_protocol_rx_interface* rx_if, unit_protocol_tx_interface* tx_if);

    // The system itself only sends requests (reply false).
    void tx(bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload);
    void rx(std::uint8_t b);
    void rx(std::span<const std::uint8_t> bytes)
    {
        for (const std::uint8_t b : bytes) {
            rx(b);
        }
    }

    static std::vector<std::uint8_t> build_frame(bool reply, std::uint16_t address, comms_packet_types packet_type,
                                                 std::uint8_t id, std::span<const std::uint8_t> payload);

private:
    void deliver();

    const debug_log& dbg_log_;
    unit_protocol_rx_interface* rx_if_;
    unit_protocol_tx_interface* tx_if_;
    frame_unescaper unescaper_;
    unit_protocol_rx_states rx_state_ = UNIT_PROTOCOL_RX_STATE_WAIT_SOP;
    std::uint32_t rx_addressing_ = 0;
    std::uint8_t rx_id_ = 0;
    std::vector<std::uint8_t> rx_buffer_;  // allocated once, UNIT_COMMS_RX_BUFFER_SIZE_MAX bytes
    std::size_t rx_buffer_size_ = 0;
};

}  // namespace Skorvan
