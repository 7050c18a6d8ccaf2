/*
 * Wraps payloads into interface-unit frames and takes them out of a byte stream again. On receipt
 * the unescaper classifies each byte, and the state machine here sorts data bytes into mask and
 * buffer; at the end mark a frame with a good CRC goes to deliver. Only the receiving side keeps
 * state between calls.
 */
#include "devices/ciu_protocol.h"

#include "devices/frame_encoder.h"

namespace Skorvan {

namespace {

constexpr std::size_t crc_length = 2;
constexpr std::size_t mask_length = 2;

}  // namespace

ciu_protocol::ciu_protocol(const debug_log& dbg_log, ciu_protocol_rx_interface* rx_if, ciu_protocol_tx_interface* tx_if)
    : dbg_log_(dbg_log), rx_if_(rx_if), tx_if_(tx_if), rx_buffer_(PC_COMMS_MUX_RX_BUFFER_SIZE_MAX)
{
}

std::vector<std::uint8_t> ciu_protocol::build_frame(std::uint16_t interfaces, std::span<const std::uint8_t> payload)
{
    frame_encoder encoder(mask_length + payload.size());
    encoder.put(static_cast<std::uint8_t>(interfaces >> 8));
    encoder.put(static_cast<std::uint8_t>(interfaces));
    encoder.put(payload);
    return std::move(encoder).finish();
}

void ciu_protocol::tx(std::uint16_t interfaces, std::span<const std::uint8_t> payload) const
{
    if (tx_if_ != nullptr) {
        tx_if_->tx(build_frame(interfaces, payload));
    }
}

void ciu_protocol::rx(std::uint8_t b)
{
    switch (unescaper_.feed(b)) {
    case frame_unescaper::step::ignored:
        return;
    case frame_unescaper::step::started:
        rx_state_ = CIU_PROTOCOL_RX_STATE_INTERFACE1;
        return;
    case frame_unescaper::step::ended:
        // The PAYLOAD state proves both mask bytes arrived, and the length test keeps the
        // subtraction in deliver from wrapping. Exactly two buffered bytes are an empty payload.
        if (rx_state_ == CIU_PROTOCOL_RX_STATE_PAYLOAD && rx_buffer_size_ >= crc_length && unescaper_.crc_good()) {
            deliver();
        }
        rx_state_ = CIU_PROTOCOL_RX_STATE_WAIT_SOP;
        return;
    case frame_unescaper::step::data:
        break;
    }
    switch (rx_state_) {
    case CIU_PROTOCOL_RX_STATE_WAIT_SOP:
        break;
    case CIU_PROTOCOL_RX_STATE_INTERFACE1:
        // High byte first: 0x01 then 0x02 gives mask 0x0102.
        rx_interfaces_ = static_cast<std::uint16_t>(b << 8);
        rx_state_ = CIU_PROTOCOL_RX_STATE_INTERFACE0;
        break;
    case CIU_PROTOCOL_RX_STATE_INTERFACE0:
        rx_interfaces_ = static_cast<std::uint16_t>(rx_interfaces_ | b);
        rx_buffer_size_ = 0;
        rx_state_ = CIU_PROTOCOL_RX_STATE_PAYLOAD;
        break;
    case CIU_PROTOCOL_RX_STATE_PAYLOAD:
        // The CRC shares the buffer, so 2048 bytes hold a payload of 2046. One byte more drops the
        // frame, and waiting for a start keeps its remainder from being stored.
        if (rx_buffer_size_ == rx_buffer_.size()) {
            unescaper_.abandon();
            rx_state_ = CIU_PROTOCOL_RX_STATE_WAIT_SOP;
        } else {
            rx_buffer_[rx_buffer_size_++] = b;
        }
        break;
    }
}

void ciu_protocol::deliver()
{
    // Cuts off the CRC: 12 buffered bytes are delivered as 10.
    if (rx_if_ != nullptr) {
        rx_if_->rx(std::span<const std::uint8_t>(rx_buffer_.data(), rx_buffer_size_ - crc_length), rx_interfaces_);
    }
}

}  // namespace Skorvan
