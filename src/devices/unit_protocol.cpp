/*
 * Turns unit packets into framed bytes and framed bytes back into packets. For sending,
 * build_frame packs the addressing word, id and payload through the frame encoder, and tx hands
 * the result to the transmit interface. For receiving, rx passes each byte through the unescaper
 * and then a state machine, which gathers the header and then payload and CRC together in one
 * buffer. An end byte with a good CRC leads to deliver, which takes the addressing word apart and
 * calls the receive interface.
 */
#include "devices/unit_protocol.h"

#include "devices/frame_encoder.h"

namespace Skorvan {

namespace {

constexpr std::size_t crc_length = 2;
constexpr std::size_t header_length = 5;  // addressing word and id
// Bit 11 here becomes bit 31 of the addressing word after the shift by 20.
constexpr std::uint32_t reply_flag = 0x800;
constexpr int packet_type_shift = 20;
constexpr std::uint32_t address_mask = 0x3FF;

}  // namespace

unit_protocol::unit_protocol(const debug_log& dbg_log, unit_protocol_rx_interface* rx_if, unit_protocol_tx_interface* tx_if)
    : dbg_log_(dbg_log), rx_if_(rx_if), tx_if_(tx_if), rx_buffer_(UNIT_COMMS_RX_BUFFER_SIZE_MAX)
{
}

std::vector<std::uint8_t> unit_protocol::build_frame(bool reply, std::uint16_t address, comms_packet_types packet_type,
                                                     std::uint8_t id, std::span<const std::uint8_t> payload)
{
    const std::uint32_t type_bits = (reply ? reply_flag : 0U) | (static_cast<std::uint32_t>(packet_type) & 0xFFU);
    // Type 0x12 for address 5 gives 0x01200005 as a request and 0x81200005 as a reply.
    const std::uint32_t addressing = (type_bits << packet_type_shift) | (address & address_mask);
    frame_encoder encoder(header_length + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        encoder.put(static_cast<std::uint8_t>(addressing >> shift));
    }
    encoder.put(id);
    encoder.put(payload);
    return std::move(encoder).finish();
}

void unit_protocol::tx(bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                       std::span<const std::uint8_t> payload)
{
    if (tx_if_ != nullptr) {
        tx_if_->tx(*this, build_frame(reply, address, packet_type, id, payload));
    }
}

void unit_protocol::rx(std::uint8_t b)
{
    switch (unescaper_.feed(b)) {
    case frame_unescaper::step::ignored:
        return;
    case frame_unescaper::step::started:
        // A start byte restarts the header from any state. The old addressing word needs no
        // clearing, as four new bytes shift it out.
        rx_state_ = UNIT_PROTOCOL_RX_STATE_ADDRESSING3;
        return;
    case frame_unescaper::step::ended:
        // The size test also keeps the subtraction in deliver from wrapping below zero.
        if (rx_state_ == UNIT_PROTOCOL_RX_STATE_PAYLOAD && rx_buffer_size_ >= crc_length && unescaper_.crc_good()) {
            deliver();
        }
        rx_state_ = UNIT_PROTOCOL_RX_STATE_WAIT_SOP;
        return;
    case frame_unescaper::step::data:
        break;
    }
    switch (rx_state_) {
    case UNIT_PROTOCOL_RX_STATE_WAIT_SOP:
        break;
    case UNIT_PROTOCOL_RX_STATE_ADDRESSING3:
    case UNIT_PROTOCOL_RX_STATE_ADDRESSING2:
    case UNIT_PROTOCOL_RX_STATE_ADDRESSING1:
    case UNIT_PROTOCOL_RX_STATE_ADDRESSING0:
        rx_addressing_ = (rx_addressing_ << 8) | b;
        // Relies on the enum's consecutive values: ADDRESSING0 (4) steps to ID0 (5).
        rx_state_ = static_cast<unit_protocol_rx_states>(rx_state_ + 1);
        break;
    case UNIT_PROTOCOL_RX_STATE_ID0:
        rx_id_ = b;
        rx_buffer_size_ = 0;
        rx_state_ = UNIT_PROTOCOL_RX_STATE_PAYLOAD;
        break;
    case UNIT_PROTOCOL_RX_STATE_PAYLOAD:
        // The CRC shares this buffer, so 2048 bytes leave room for 2046 of payload.
        if (rx_buffer_size_ == rx_buffer_.size()) {
            unescaper_.abandon();
            rx_state_ = UNIT_PROTOCOL_RX_STATE_WAIT_SOP;
        } else {
            rx_buffer_[rx_buffer_size_++] = b;
        }
        break;
    }
}

void unit_protocol::deliver()
{
    if (rx_if_ == nullptr) {
        return;
    }
    const bool reply = (rx_addressing_ >> 31) != 0;
    const auto address = static_cast<std::uint16_t>(rx_addressing_ & address_mask);
    const auto packet_type = static_cast<comms_packet_types>((rx_addressing_ >> packet_type_shift) & 0xFFU);
    // The span views rx_buffer_, which the next frame overwrites.
    rx_if_->rx(*this, reply, address, packet_type, rx_id_,
               std::span<const std::uint8_t>(rx_buffer_.data(), rx_buffer_size_ - crc_length));
}

}  // namespace Skorvan
