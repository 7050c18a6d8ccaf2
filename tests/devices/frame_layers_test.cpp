/*
 * Checks two nested serial framings, the unit frame and the interface-unit frame that carries it,
 * against exact wire bytes in both directions. Both put their body and a CRC between start byte
 * 0x55 and end byte 0x54 and escape those values inside, so a relayed frame is escaped twice. For
 * receiving, receiving_stack takes bytes into the outer receiver, and its callback hands wireless
 * payloads to the inner receiver, which calls back with the decoded unit frame. For sending,
 * recording_tx keeps what each tx produces. The constants build on one another from top to bottom,
 * so their order matters.
 */
#include "devices/ciu_protocol.h"
#include "devices/unit_protocol.h"
#include "model/debug_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using bytes = std::vector<std::uint8_t>;

// A decoded unit frame that owns its payload. The defaulted comparison covers each field, so one
// EXPECT_EQ checks the whole frame.
struct unit_frame {
    bool reply = false;
    std::uint16_t address = 0;
    comms_packet_types packet_type = COMMS_PACKET_TYPE_STATUS_GET;
    std::uint8_t id = 0;
    bytes payload;
    bool operator==(const unit_frame&) const = default;
};

struct ciu_frame {
    // Sent as two bytes after the start byte, high byte first: 4 goes out as 00 04.
    std::uint16_t interfaces = 0;
    bytes payload;
    bool operator==(const ciu_frame&) const = default;
};

// The receiving side of an interface unit: serial bytes into the interface-unit receiver, whose
// wireless payloads feed the unit receiver, as the interface-unit models wire them.
class receiving_stack final : public ciu_protocol_rx_interface, public unit_protocol_rx_interface {
public:
    // Feeds single bytes, so the receiver has to find the frame limits itself. The callbacks run
    // inside this loop: when feed returns, completed frames are already in the two vectors.
    void feed(const bytes& wire)
    {
        for (const std::uint8_t b : wire) {
            ciu.rx(b);
        }
    }

    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override
    {
        // A span does not own its bytes, so the payload is copied for checks made after the
        // callback has returned.
        ciu_frames.push_back({interfaces, bytes(payload.begin(), payload.end())});
        // A payload sent on interface 1 or 2 stops here: it is recorded, but the unit receiver
        // does not see it.
        if (interfaces == comms_constants::COMMS_INTERFACE_WIRELESS) {
            unit.rx(payload);
        }
    }

    void rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override
    {
        EXPECT_EQ(&proto, &unit);
        unit_frames.push_back({reply, address, packet_type, id, bytes(payload.begin(), payload.end())});
    }

    // Declared before the two protocols because members are constructed in this order and both are
    // given the log.
    debug_log log;
    ciu_protocol ciu{log, this, nullptr};
    unit_protocol unit{log, this, nullptr};
    std::vector<ciu_frame> ciu_frames;
    std::vector<unit_frame> unit_frames;
};

// Spells bytes as upper-case pairs with single spaces, {0x55, 0x07} as "55 07", so a failed
// comparison shows where two wires differ.
std::string hex(const bytes& data)
{
    std::string text;
    for (const std::uint8_t b : data) {
        static constexpr char digits[] = "0123456789ABCDEF";
        if (!text.empty()) {
            text += ' ';
        }
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

const unit_frame status_request{false, 5, COMMS_PACKET_TYPE_STATUS_GET, 0x07, {}};
const unit_frame status_reply{true, 5, COMMS_PACKET_TYPE_STATUS_GET, 0x07, {0x55, 0x01}};
const bytes status_request_wire{0x55, 0x00, 0x00, 0x00, 0x05, 0x07, 0x66, 0x92, 0x54};
// The byte after 53 is added to 0x53 to give the real value, so 53 02 stands for 0x55, here once
// in the payload and once in the CRC. The reply flag is the top bit of the byte after the start
// byte.
const bytes status_reply_wire{0x55, 0x80, 0x00, 0x00, 0x05, 0x07, 0x53, 0x02, 0x01, 0xD5, 0x53, 0x02, 0x54};

// A worked frame: what goes in, the exact bytes on the wire, and what the receivers give back.
struct worked_frame {
    const char* name;
    std::optional<ciu_frame> outer;  // absent: a bare unit frame
    // Absent when the relayed payload holds no whole unit frame. Without an outer frame it must be
    // present, because the test dereferences it.
    std::optional<unit_frame> inner;
    bytes wire;
};

// The relayed reply shows the double escaping: the inner 53 02 becomes 53 00 02, since the outer
// layer escapes the 53 again, and the inner end byte 54 becomes 53 01. Entries 1 and 4 are used by
// index further down, so a case inserted before them would change what those tests send.
const worked_frame worked_frames[] = {
    {"status request unit frame", std::nullopt, status_request, status_request_wire},
    {"status request through the radio relay",
     ciu_frame{comms_constants::COMMS_INTERFACE_WIRELESS, status_request_wire}, status_request,
     {0x55, 0x00, 0x04, 0x53, 0x02, 0x00, 0x00, 0x00, 0x05, 0x07, 0x66, 0x92, 0x53, 0x01, 0xC5, 0x96, 0x54}},
    {"status reply unit frame", std::nullopt, status_reply, status_reply_wire},
    {"status reply through the radio relay", ciu_frame{comms_constants::COMMS_INTERFACE_WIRELESS, status_reply_wire},
     status_reply,
     {0x55, 0x00, 0x04, 0x53, 0x02, 0x80, 0x00, 0x00, 0x05, 0x07, 0x53, 0x00, 0x02, 0x01, 0xD5, 0x53, 0x00, 0x02, 0x53,
      0x01, 0x62, 0x43, 0x54}},
    {"single end byte as payload", ciu_frame{comms_constants::COMMS_INTERFACE_WIRELESS, {0x54}}, std::nullopt,
     {0x55, 0x00, 0x04, 0x53, 0x01, 0x72, 0xFF, 0x54}},
};

TEST(frame_layers, worked_frames_are_built_exactly_and_received_whole)
{
    for (const auto& frame : worked_frames) {
        SCOPED_TRACE(frame.name);
        receiving_stack stack;
        if (frame.outer) {
            EXPECT_EQ(hex(ciu_protocol::build_frame(frame.outer->interfaces, frame.outer->payload)), hex(frame.wire));
            stack.feed(frame.wire);
            ASSERT_EQ(stack.ciu_frames.size(), 1U);
            EXPECT_EQ(stack.ciu_frames[0], *frame.outer);
        } else {
            const auto& u = *frame.inner;
            EXPECT_EQ(hex(unit_protocol::build_frame(u.reply, u.address, u.packet_type, u.id, u.payload)), hex(frame.wire));
            stack.unit.rx(frame.wire);
        }
        if (frame.inner) {
            ASSERT_EQ(stack.unit_frames.size(), 1U);
            EXPECT_EQ(stack.unit_frames[0], *frame.inner);
        } else {
            // The lone 54 does reach the unit receiver, but an end byte without a start byte
            // completes no frame.
            EXPECT_TRUE(stack.unit_frames.empty());
        }
    }
}

class recording_tx final : public ciu_protocol_tx_interface, public unit_protocol_tx_interface {
public:
    void tx(std::vector<std::uint8_t> frame) override { ciu_frames.push_back(std::move(frame)); }
    void tx(unit_protocol& proto, std::vector<std::uint8_t> frame) override
    {
        // Kept so that the test can tell that the sender passes itself along with the frame.
        last_proto = &proto;
        unit_frames.push_back(std::move(frame));
    }
    std::vector<bytes> ciu_frames;
    std::vector<bytes> unit_frames;
    unit_protocol* last_proto = nullptr;
};

TEST(frame_layers, senders_hand_their_frames_to_the_transmit_interface)
{
    debug_log log;
    recording_tx sink;
    unit_protocol unit(log, nullptr, &sink);
    ciu_protocol ciu(log, nullptr, &sink);
    // 0x405 is 0x400 + 5, so address 5 remains and the wrapped result must equal the worked frame
    // for address 5.
    unit.tx(false, 0x405, COMMS_PACKET_TYPE_STATUS_GET, 0x07, {});  // address keeps its low 10 bits
    ASSERT_EQ(sink.unit_frames.size(), 1U);
    EXPECT_EQ(sink.last_proto, &unit);
    ciu.tx(comms_constants::COMMS_INTERFACE_WIRELESS, sink.unit_frames[0]);
    ASSERT_EQ(sink.ciu_frames.size(), 1U);
    EXPECT_EQ(hex(sink.ciu_frames[0]), hex(worked_frames[1].wire));

    unit_protocol silent_unit(log, nullptr, nullptr);
    ciu_protocol silent_ciu(log, nullptr, nullptr);
    silent_unit.tx(false, 5, COMMS_PACKET_TYPE_STATUS_GET, 1, {});  // nowhere to send: nothing happens
    silent_ciu.tx(1, {});
}

bytes concat(std::initializer_list<bytes> parts)
{
    bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const bytes request_wire = worked_frames[1].wire;
const bytes end_byte_frame_wire = worked_frames[4].wire;

TEST(frame_layers, damaged_and_cut_frames_are_dropped_and_the_next_one_received)
{
    bytes flipped = request_wire;
    // The changed byte is still an ordinary data byte, so the framing holds and the CRC has to
    // reveal the damage.
    flipped[8] ^= 0x01;  // the unit address byte 05 -> 04
    const bytes escaped_63 = [] {
        // 0x63 needs no escape; the receiver must still take 53 10 as 0x63.
        bytes wire = ciu_protocol::build_frame(1, bytes{0x63});
        // The frame starts 55 00 01 63, and the search finds the payload byte. It becomes 53 10,
        // and 0x53 + 0x10 is 0x63 again, so the CRC over the decoded bytes still matches. The byte
        // is overwritten before the insert because inserting may invalidate the iterator.
        const auto at = std::find(wire.begin() + 1, wire.end(), 0x63);
        *at = 0x10;
        wire.insert(at, 0x53);
        return wire;
    }();

    struct receiver_case {
        const char* name;
        bytes wire;
        std::vector<ciu_frame> expected;
    };
    // Where a whole frame follows the bad part, the case shows both that the bad part yields
    // nothing and that the receiver recovers. A second 55 discards what was collected, and a
    // repeated 53 leaves the escape pending. Two bytes between start and end are too few for a
    // register and a CRC.
    const receiver_case cases[] = {
        {"one payload bit flipped", concat({flipped, end_byte_frame_wire}), {{4, {0x54}}}},
        {"restart at a second start byte", concat({{0x55, 0x00, 0x04}, end_byte_frame_wire}), {{4, {0x54}}}},
        {"53 10 is 0x63", escaped_63, {{1, {0x63}}}},
        {"53 53 01 is a data byte 0x54", {0x55, 0x00, 0x04, 0x53, 0x53, 0x01, 0x72, 0xFF, 0x54}, {{4, {0x54}}}},
        {"register 0 without payload or CRC", {0x55, 0xFF, 0xFF, 0x54}, {}},
        {"end byte before the payload", concat({{0x55, 0x00, 0x54}, end_byte_frame_wire}), {{4, {0x54}}}},
        {"noise before a frame", concat({{0x00, 0x54, 0x53, 0x12}, end_byte_frame_wire}), {{4, {0x54}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receiving_stack stack;
        stack.feed(c.wire);
        EXPECT_EQ(stack.ciu_frames, c.expected);
    }
}

TEST(frame_layers, a_frame_longer_than_the_buffer_is_abandoned_at_its_2049th_byte)
{
    // The limit counts decoded bytes: 2046 of payload plus 2 of CRC make 2048. On the wire each
    // 0x53 takes two bytes, 53 00, so the frame sent is about twice as long.
    const bytes largest(ciu_protocol::PC_COMMS_MUX_RX_BUFFER_SIZE_MAX - 2, 0x53);  // with the CRC: 2048 stored
    const bytes too_long(largest.size() + 1, 0x53);

    receiving_stack stack;
    stack.feed(ciu_protocol::build_frame(2, largest));
    ASSERT_EQ(stack.ciu_frames.size(), 1U);
    EXPECT_EQ(stack.ciu_frames[0].payload, largest);

    // 2047 + 2 is one byte over. The rest of the frame, its end byte included, delivers nothing,
    // and the next start byte begins afresh.
    stack.feed(ciu_protocol::build_frame(2, too_long));
    EXPECT_EQ(stack.ciu_frames.size(), 1U);
    stack.feed(end_byte_frame_wire);
    ASSERT_EQ(stack.ciu_frames.size(), 2U);
    EXPECT_EQ(stack.ciu_frames[1].payload, bytes{0x54});

    // The unit receiver keeps the same limit.
    stack.unit.rx(unit_protocol::build_frame(true, 1, COMMS_PACKET_TYPE_STATUS_GET, 1, bytes(2046, 1)));
    // Interface 2 is not relayed, so the unit receiver had no frames before these two. The id
    // tells which of them arrived.
    stack.unit.rx(unit_protocol::build_frame(true, 1, COMMS_PACKET_TYPE_STATUS_GET, 2, bytes(2047, 1)));
    ASSERT_EQ(stack.unit_frames.size(), 1U);
    EXPECT_EQ(stack.unit_frames[0].id, 1);
}

TEST(frame_layers, a_unit_frame_split_over_two_interface_unit_frames_is_reassembled)
{
    // Six bytes in is just after the id, so the second piece opens with the escape 53 02 and the
    // unit receiver must keep its state between calls.
    const auto middle = status_reply_wire.begin() + 6;
    receiving_stack stack;
    stack.feed(ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS, bytes(status_reply_wire.begin(), middle)));
    EXPECT_TRUE(stack.unit_frames.empty());
    stack.feed(ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS, bytes(middle, status_reply_wire.end())));
    ASSERT_EQ(stack.unit_frames.size(), 1U);
    EXPECT_EQ(stack.unit_frames[0], status_reply);
}

TEST(frame_layers, every_field_value_survives_the_round_trip)
{
    receiving_stack stack;
    bytes all_values(256);
    for (std::size_t i = 0; i < all_values.size(); ++i) {
        all_values[i] = static_cast<std::uint8_t>(i);
    }
    // 0x3FF is the largest 10-bit address, and 0x353 has the escape value 0x53 as its low byte.
    // The ids 0x53, 0x54 and 0x55 and the full range of payload values make both layers escape in
    // the header as well as in the data. One stack takes all three frames, so state left over from
    // one would spoil the next.
    const unit_frame frames[] = {
        {true, 0x3FF, COMMS_PACKET_TYPE_ARM_UNLOCK_SET, 0x55, all_values},
        {false, 0x353, static_cast<comms_packet_types>(0xFF), 0x53, {}},
        {true, 0, COMMS_PACKET_TYPE_SCHEDULE_ADD, 0x54, {0x53, 0x54, 0x55}},
    };
    for (const auto& f : frames) {
        stack.feed(ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS,
                                             unit_protocol::build_frame(f.reply, f.address, f.packet_type, f.id, f.payload)));
    }
    ASSERT_EQ(stack.unit_frames.size(), std::size(frames));
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        EXPECT_EQ(stack.unit_frames[i], frames[i]) << i;
    }
}

}  // namespace
}  // namespace Skorvan
