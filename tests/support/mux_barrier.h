#pragma once

// Returns once everything queued on a multiplexer before it has reached the simulator, so a test
// can then assert that a frame never came. It queues a marker behind it (ordinary, no reply, one
// attempt, to an address no unit has, carrying a sequence number) and waits until the simulator
// has received that marker: the multiplexer sends in queue order and the port keeps byte order.
//
//     mux_barrier barrier(mux, rig.sim);
//     page.do_something();               // queues frames, or must not
//     ASSERT_TRUE(barrier.pass());
//     EXPECT_EQ(firing_frame_log::of(rig.sim).count(sim_fu_packet::arm), 0U);
//
// Urgent transactions queued after the barrier may still overtake its marker, which changes
// nothing. A transaction ahead of it that waits for a reply holds the marker back until it ends:
// advance the multiplexer's clock first where one would time out. Marker frames are left out of
// firing_frame_log. The real-time limit only bounds a broken test.

#include "devices/unit_protocol_mux.h"
#include "support/unit_simulator/unit_simulator.h"

#include <chrono>
#include <cstdint>

namespace Skorvan::testing {

class mux_barrier {
public:
    mux_barrier(unit_protocol_mux& mux, const unit_simulator& sim) : mux_(mux), sim_(sim) {}

    [[nodiscard]] bool pass(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        ++sequence_;
        const byte_vector marker{static_cast<std::uint8_t>(sequence_ >> 24), static_cast<std::uint8_t>(sequence_ >> 16),
                                 static_cast<std::uint8_t>(sequence_ >> 8), static_cast<std::uint8_t>(sequence_)};
        mux_.txAsync(sim_address::barrier, COMMS_PACKET_TYPE_STATUS_GET, marker, false, 0, 1, false);
        return sim_.wait_until(
            [&](const std::vector<sim_received_frame>& frames) {
                for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
                    for (const auto& unit : frame->units) {
                        if (unit.address == sim_address::barrier && unit.payload == marker) {
                            return true;
                        }
                    }
                }
                return false;
            },
            limit);
    }

private:
    unit_protocol_mux& mux_;
    const unit_simulator& sim_;
    std::uint32_t sequence_ = 0;
};

}  // namespace Skorvan::testing
