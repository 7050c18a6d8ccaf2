// The simulator's own codec and plumbing, checked against the worked frames of the link so tests
// that lean on it test the code, not the simulator.
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/simulated_firing_unit.h"
#include "support/unit_simulator/unit_simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Skorvan::testing {
namespace {

using namespace std::chrono_literals;

// Pushes the bytes through the receiver one at a time and returns the body of the last frame
// completed, or an empty vector if none was. The counter is added to and not cleared, so one count
// can run over several calls, and a caller that wants a fresh count must zero it first.
byte_vector feed_all(sim_frames::frame_receiver& receiver, const byte_vector& bytes, int& delivered)
{
    byte_vector last;
    for (const auto byte : bytes) {
        if (auto body = receiver.feed(byte)) {
            ++delivered;
            last = *body;
        }
    }
    return last;
}

TEST(SimFrames, WorkedFramesEncodeAndDecodeExactly)
{
    // The smallest frame: 0x55 opens it, five body bytes follow (flag, packet type and so on up to
    // the id 7), then two check bytes 0x66 0x92, and 0x54 closes it.
    const byte_vector status_request{0x55, 0x00, 0x00, 0x00, 0x05, 0x07, 0x66, 0x92, 0x54};
    // The whole unit frame becomes the payload behind the mask 0x0004. Its own delimiters must not
    // look like the outer ones, so 0x55 travels as 0x53 0x02 and 0x54 as 0x53 0x01; the outer
    // check bytes are 0xC5 0x96.
    const byte_vector status_request_relayed{0x55, 0x00, 0x04, 0x53, 0x02, 0x00, 0x00, 0x00, 0x05,
                                             0x07, 0x66, 0x92, 0x53, 0x01, 0xC5, 0x96, 0x54};
    const byte_vector reply{0x55, 0x80, 0x00, 0x00, 0x05, 0x07, 0x53, 0x02, 0x01, 0xD5, 0x53, 0x02, 0x54};
    // Escaping happens once per layer. The payload byte 0x55 is 0x53 0x02 in the inner frame, and
    // the outer layer then escapes that 0x53 in turn, giving 0x53 0x00 0x02.
    const byte_vector reply_relayed{0x55, 0x00, 0x04, 0x53, 0x02, 0x80, 0x00, 0x00, 0x05, 0x07, 0x53, 0x00,
                                    0x02, 0x01, 0xD5, 0x53, 0x00, 0x02, 0x53, 0x01, 0x62, 0x43, 0x54};
    const byte_vector keep_awake{0x55, 0x00, 0x04, 0x53, 0x01, 0x72, 0xFF, 0x54};

    const sim_frames::unit_frame request{false, 0, 5, 7, {}};
    // The payload starts with the opening delimiter on purpose, and the second check byte also
    // comes out as 0x55, so both payload and check bytes have to be escaped.
    const sim_frames::unit_frame answer{true, 0, 5, 7, {0x55, 0x01}};
    EXPECT_EQ(sim_frames::encode_unit_frame(request), status_request);
    EXPECT_EQ(sim_frames::encode_interface_frame(4, status_request), status_request_relayed);
    EXPECT_EQ(sim_frames::encode_unit_frame(answer), reply);
    EXPECT_EQ(sim_frames::encode_interface_frame(4, reply), reply_relayed);
    // A payload of a single closing delimiter, with no unit frame around it, must still be escaped
    // to 0x53 0x01.
    EXPECT_EQ(sim_frames::encode_interface_frame(4, byte_vector{0x54}), keep_awake);

    sim_frames::frame_receiver outer;
    int delivered = 0;
    const auto body = feed_all(outer, reply_relayed, delivered);
    ASSERT_EQ(delivered, 1);
    const auto frame = sim_frames::parse_interface_body(body);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mask, 4);
    // The outer receiver has removed one layer of escapes, so the payload is again a complete unit
    // frame with its own delimiters and needs a second receiver.
    sim_frames::frame_receiver inner;
    delivered = 0;
    const auto unit = sim_frames::parse_unit_body(feed_all(inner, frame->payload, delivered));
    ASSERT_EQ(delivered, 1);
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->reply);
    EXPECT_EQ(unit->address, 5);
    EXPECT_EQ(unit->packet_type, 0);
    EXPECT_EQ(unit->id, 7);
    EXPECT_EQ(unit->payload, (byte_vector{0x55, 0x01}));
}

TEST(SimFrames, ReceiverDropsBadFramesAndResynchronises)
{
    sim_frames::frame_receiver receiver;
    int delivered = 0;
    // The worked status request with its last check byte changed from 0x92 to 0x93.
    byte_vector flipped{0x55, 0x00, 0x00, 0x00, 0x05, 0x07, 0x66, 0x93, 0x54};
    feed_all(receiver, flipped, delivered);
    // Only two bytes stand between the delimiters, which leaves nothing for a body once the check
    // bytes are taken.
    feed_all(receiver, {0x55, 0xFF, 0xFF, 0x54}, delivered);
    EXPECT_EQ(delivered, 0);
    // An opening byte in the middle of a frame abandons what came before it: 0x55 0x00 0x04 is
    // dropped and the status request that follows is delivered whole, after two bad frames on the
    // same receiver.
    const auto body = feed_all(receiver, {0x55, 0x00, 0x04, 0x55, 0x00, 0x00, 0x00, 0x05, 0x07, 0x66, 0x92, 0x54}, delivered);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(body, (byte_vector{0x00, 0x00, 0x00, 0x05, 0x07}));
}

// A stand-in for the code under test: the serial side of the pseudo-terminal.
class port_end {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
    // O_NONBLOCK keeps a read from hanging. A failed open leaves -1, which ok() reports.
    explicit port_end(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~port_end() { ::close(fd_); }
    bool ok() const { return fd_ >= 0; }
    // The frame must go out in one write; a short write fails the test. ASSERT returns from send
    // only, so the calling test carries on with the failure recorded.
    void send(const byte_vector& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // The unit frames that arrive on `mask` until `count` were seen or a second passes.
    std::vector<sim_frames::unit_frame> receive(std::size_t count, std::uint16_t mask = sim_interface::unit_comms,
                                                std::chrono::milliseconds limit = 1s)
    {
        std::vector<sim_frames::unit_frame> frames;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The count is looked at between reads only, so a read that completes several frames can
        // return more than were asked for.
        while (frames.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{fd_, POLLIN, 0};
            // The short poll lets the deadline be checked about every 50 ms even when nothing
            // arrives.
            if (::poll(&pfd, 1, 50) <= 0) {
                continue;
            }
            std::uint8_t buffer[512];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // A failed read gives -1 and the loop body is skipped.
            for (ssize_t i = 0; i < got; ++i) {
                auto body = outer_.feed(buffer[i]);
                if (!body) {
                    continue;
                }
                auto frame = sim_frames::parse_interface_body(*body);
                // Frames for another mask are consumed and lost; a later call with that mask will
                // not find them.
                if (!frame || frame->mask != mask) {
                    continue;
                }
                // Unit frames need not line up with interface frames: one may be spread over
                // several payloads, or several may share one. Feeding bytes to a lasting receiver
                // handles both.
                for (const auto byte : frame->payload) {
                    if (auto unit_body = inner_.feed(byte)) {
                        frames.push_back(*sim_frames::parse_unit_body(*unit_body));
                    }
                }
            }
        }
        return frames;
    }

private:
    int fd_;
    // Both receivers are members so that a frame cut off at the end of one read, or of one receive
    // call, is completed by the next.
    sim_frames::frame_receiver outer_;
    sim_frames::frame_receiver inner_;
};

// Builds a request as it goes on the wire: the unit frame is encoded first, then wrapped and
// escaped again for the interface.
byte_vector request(std::uint16_t mask, std::uint8_t type, std::uint16_t address, std::uint8_t id, byte_vector payload = {})
{
    return sim_frames::encode_interface_frame(mask, sim_frames::encode_unit_frame({false, type, address, id, std::move(payload)}));
}

TEST(UnitSimulator, AnswersOnItsOwnInterfaceAndForFiringUnitsAndRecordsEverything)
{
    unit_simulator sim(std::make_unique<simulated_brannock>());
    sim.add_firing_unit(std::make_unique<simulated_firing_unit>(7, sim_quellix, 4242));
    port_end port(sim.port_path());
    ASSERT_TRUE(port.ok());

    port.send(request(sim_interface::unit_comms, sim_packet::status_get, sim_address::ciu, 3));
    auto own = port.receive(1);
    ASSERT_EQ(own.size(), 1U);
    EXPECT_TRUE(own[0].reply);
    EXPECT_EQ(own[0].id, 3);
    EXPECT_EQ(own[0].payload.size(), 34U);

    port.send(request(sim_interface::wireless, sim_packet::status_get, 7, 9));
    port.send(request(sim_interface::wireless, sim_packet::status_get, 8, 10));
    // Asking for two frames makes the call wait out its full 200 ms, so a wrongly sent second
    // reply would be seen.
    auto relayed = port.receive(2, sim_interface::wireless, 200ms);
    ASSERT_EQ(relayed.size(), 1U);  // nobody at address 8
    EXPECT_EQ(relayed[0].address, 7);
    EXPECT_EQ(relayed[0].payload.size(), 89U);
    EXPECT_EQ(relayed[0].payload[0], 0);  // quellix
    // 4242 is 0x1092, so this byte is 0x92.
    EXPECT_EQ(relayed[0].payload[7], 4242 & 0xFF);

    // All three requests are recorded, including the one to address 8 that got no reply.
    ASSERT_TRUE(sim.wait_for_frames(3));
    EXPECT_EQ(sim.unit_frames(sim_interface::wireless, sim_packet::status_get).size(), 2U);
}

// A port left reopening a gone simulator's path must not find a later simulator there.
TEST(UnitSimulator, AHeldPortNumberIsNotHandedOutAgain)
{
    auto first = std::make_unique<unit_simulator>(std::make_unique<simulated_brannock>());
    const auto path = first->port_path();
    // The hold has to stay alive until the end of the test, past the creation of the second
    // simulator, or the number could be given out again.
    const auto hold = first->hold_port_number();
    first.reset();

    EXPECT_FALSE(std::filesystem::exists(path));
    const unit_simulator second(std::make_unique<simulated_brannock>());
    EXPECT_NE(second.port_path(), path);
    EXPECT_EQ(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC), -1);
}

TEST(UnitSimulator, FaultSwitchesShapeTheReplies)
{
    unit_simulator sim(std::make_unique<simulated_brannock>());
    port_end port(sim.port_path());

    // The faults act together: request 1 is dropped, and request 2 is answered with id 3 and 19
    // status bytes instead of 34. Splitting and gluing must not stop port_end from decoding that
    // reply.
    sim_faults faults;
    faults.drop_first_requests = 1;
    faults.wrong_id = true;
    faults.split_writes = true;
    faults.split_unit_frames = true;
    faults.glue_frames = true;
    faults.short_status = 19;
    sim.set_faults(faults);
    port.send(request(sim_interface::unit_comms, sim_packet::status_get, sim_address::ciu, 1));
    port.send(request(sim_interface::unit_comms, sim_packet::status_get, sim_address::ciu, 2));
    auto frames = port.receive(2, sim_interface::unit_comms, 200ms);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].id, 3);
    EXPECT_EQ(frames[0].payload.size(), 19U);

    // Assigning a fresh value switches off the earlier faults, so the missing reply below is due
    // to the bad check bytes alone.
    faults = {};
    faults.bad_crc = true;
    sim.set_faults(faults);
    port.send(request(sim_interface::unit_comms, sim_packet::status_get, sim_address::ciu, 4));
    EXPECT_TRUE(port.receive(1, sim_interface::unit_comms, 200ms).empty());

    faults = {};
    faults.hold_replies = true;
    faults.short_key_echo = 15;
    sim.set_faults(faults);
    port.send(request(sim_interface::unit_comms, sim_packet::set_key, sim_address::ciu, 5, byte_vector(16, 0xAB)));
    // Waiting until the request is recorded matters: otherwise the silence checked next could
    // merely mean that the simulator had not read it yet.
    ASSERT_TRUE(sim.wait_until([](const auto& frames) { return !frames.empty() && frames.back().units.size() == 1 && frames.back().units[0].id == 5; }));
    EXPECT_TRUE(port.receive(1, sim_interface::unit_comms, 200ms).empty());
    EXPECT_EQ(sim.release_held_replies(), 1U);
    auto echo = port.receive(1);
    ASSERT_EQ(echo.size(), 1U);
    // Parentheses are needed here: this is 15 bytes of 0xAB, one short of the 16-byte key sent,
    // while braces would make a two-byte vector.
    EXPECT_EQ(echo[0].payload, byte_vector(15, 0xAB));
}

TEST(UnitSimulator, ADelayedReplyLeavesLaterAndAnOverrideReplacesTheAnswer)
{
    unit_simulator sim(std::make_unique<simulated_brannock>());
    port_end port(sim.port_path());
    sim_faults faults;
    faults.reply_delay = 50ms;
    faults.reply_override[sim_packet::calibration_get] = byte_vector{0x09};
    sim.set_faults(faults);
    // Taken before the send, so the measured time includes the whole delay and a slow machine can
    // only lengthen it.
    const auto sent_at = std::chrono::steady_clock::now();
    port.send(request(sim_interface::unit_comms, sim_packet::calibration_get, sim_address::ciu, 6));
    auto frames = port.receive(1);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_GE(std::chrono::steady_clock::now() - sent_at, 50ms);
    EXPECT_EQ(frames[0].payload, byte_vector{0x09});
}

TEST(UnitSimulator, UnpromptedStatusAndExtensionTrafficGoOutAsAsked)
{
    unit_simulator sim(std::make_unique<simulated_brannock>());
    auto status = sim.interface_unit_as<simulated_brannock>().status();
    // With version 3 the status is expected to be 38 bytes long, against 34 for the untouched unit
    // in the first test.
    status.header.firmware_version = 3;
    sim.interface_unit_as<simulated_brannock>().set_status(status);
    port_end port(sim.port_path());
    sim.send_unprompted_status();
    auto frames = port.receive(1);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_TRUE(frames[0].reply);
    // No request was sent, so the frame is marked as a reply but carries id 0.
    EXPECT_EQ(frames[0].id, 0);
    EXPECT_EQ(frames[0].payload.size(), 38U);
}

}  // namespace
}  // namespace Skorvan::testing
