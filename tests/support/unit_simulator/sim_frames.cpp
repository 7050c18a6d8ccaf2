/*
 * Builds and reads the byte-stuffed, CRC-checked frames of both layers. An encoder joins header
 * and payload into a body, and frame_body wraps it for the wire. In the other direction
 * frame_receiver strips the framing, and the body it returns goes to the parser of the layer in
 * use. The parsers check only the minimum length, since the CRC was checked before.
 */
#include "support/unit_simulator/sim_frames.h"

#include "model/crc16.h"

namespace Skorvan::testing::sim_frames {

std::uint16_t crc_over(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = crc16::CRC16_INITIALISE;
    for (const std::uint8_t byte : bytes) {
        crc = crc16::crc16_update(crc, byte);
    }
    return crc;
}

namespace {

// The three reserved values are sent as esc and their distance from it: 0x53 as 53 00, 0x55 as 53
// 02. An unescaped sop or eop on the wire is therefore always a delimiter.
void put_escaped(byte_vector& out, std::uint8_t byte)
{
    if (byte == esc || byte == eop || byte == sop) {
        out.push_back(esc);
        out.push_back(static_cast<std::uint8_t>(byte - esc));
    } else {
        out.push_back(byte);
    }
}

}  // namespace

byte_vector frame_body(std::span<const std::uint8_t> body)
{
    byte_vector out;
    // Worst case: every body byte and both CRC bytes double, plus the two delimiters.
    out.reserve(body.size() * 2 + 6);
    out.push_back(sop);
    for (const std::uint8_t byte : body) {
        put_escaped(out, byte);
    }
    // The CRC covers the body before escaping, and its own bytes are escaped too because they may
    // equal a delimiter.
    const std::uint16_t crc = crc_over(body);
    put_escaped(out, static_cast<std::uint8_t>(crc >> 8));
    put_escaped(out, static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(eop);
    return out;
}

byte_vector encode_interface_frame(std::uint16_t mask, std::span<const std::uint8_t> payload)
{
    byte_vector body{static_cast<std::uint8_t>(mask >> 8), static_cast<std::uint8_t>(mask & 0xFF)};
    body.insert(body.end(), payload.begin(), payload.end());
    return frame_body(body);
}

byte_vector encode_unit_frame(const unit_frame& frame)
{
    // Bit 31 marks a reply, the type starts at bit 20 and the address fills the low ten bits. A
    // reply of type 0x12 from address 5 gives 0x81200005.
    const std::uint32_t addressing = (frame.reply ? 0x8000'0000U : 0U) | (std::uint32_t{frame.packet_type} << 20) |
                                     (std::uint32_t{frame.address} & 0x3FFU);
    byte_vector body{static_cast<std::uint8_t>(addressing >> 24), static_cast<std::uint8_t>(addressing >> 16),
                     static_cast<std::uint8_t>(addressing >> 8), static_cast<std::uint8_t>(addressing), frame.id};
    body.insert(body.end(), frame.payload.begin(), frame.payload.end());
    return frame_body(body);
}

std::optional<byte_vector> frame_receiver::feed(std::uint8_t byte)
{
    if (byte == sop) {
        in_frame_ = true;
        escaping_ = false;
        overflow_ = false;
        stored_.clear();
        return std::nullopt;
    }
    if (!in_frame_) {
        return std::nullopt;
    }
    if (byte == eop) {
        in_frame_ = false;
        // Four bytes are an interface mask and a CRC. The check relies on a CRC run over the body
        // and its own CRC ending at 0.
        if (overflow_ || stored_.size() < 4 || crc_over(stored_) != 0) {
            return std::nullopt;
        }
        stored_.resize(stored_.size() - 2);
        return stored_;
    }
    if (byte == esc) {
        escaping_ = true;
        return std::nullopt;
    }
    if (escaping_) {
        // The delimiter tests above see the raw byte, so a 0x55 restored here is stored as data.
        byte = static_cast<std::uint8_t>(byte + esc);
        escaping_ = false;
    }
    // After 2051 stored bytes, CRC included, further ones are dropped and the frame is rejected at
    // its end byte.
    if (stored_.size() >= max_stored + 3) {  // header bytes are not counted against the payload limit
        overflow_ = true;
    } else {
        stored_.push_back(byte);
    }
    return std::nullopt;
}

std::optional<interface_frame> parse_interface_body(const byte_vector& body)
{
    if (body.size() < 2) {
        return std::nullopt;
    }
    interface_frame frame;
    frame.mask = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
    frame.payload.assign(body.begin() + 2, body.end());
    return frame;
}

std::optional<unit_frame> parse_unit_body(const byte_vector& body)
{
    if (body.size() < 5) {
        return std::nullopt;
    }
    const std::uint32_t addressing = (std::uint32_t{body[0]} << 24) | (std::uint32_t{body[1]} << 16) |
                                     (std::uint32_t{body[2]} << 8) | std::uint32_t{body[3]};
    unit_frame frame;
    frame.reply = (addressing & 0x8000'0000U) != 0;
    frame.packet_type = static_cast<std::uint8_t>((addressing >> 20) & 0xFFU);
    frame.address = static_cast<std::uint16_t>(addressing & 0x3FFU);
    frame.id = body[4];
    frame.payload.assign(body.begin() + 5, body.end());
    return frame;
}

}  // namespace Skorvan::testing::sim_frames
