#pragma once

// Every unit frame the simulated control interface unit took in on its radio relay, decoded into
// a typed record, with the time it arrived on the simulator's clock (the firing rig's manual clock).
// The decoding is the simulator's own, so it checks the firing codecs rather than repeating them.
// Marker frames of mux_barrier are left out. A log is a snapshot: take a new one to see more.
//
// Whether a frame's transaction was urgent is not on the wire: it comes from the multiplexer's own
// record of its transmissions (a recording_tx_path registered before the interface unit), matched
// in order by address, packet type and id. Without that record, or for a frame it lacks, it is none.
//
//     const auto log = firing_frame_log::of(rig.ciu.sim, rig.sent);
//     log.count(sim_fu_packet::arm);                                   // how many ARM
//     log.count([](const firing_frame& f) { return f.urgent == false; });  // sent non-urgent
//     log.after_first(sim_fu_packet::disarm, sim_fu_packet::arm);      // DISARM after the first ARM
//     log.gaps(sim_fu_packet::arm);                                    // {1s, 1s, ...}
//     log.select([](const firing_frame& f) { return f.address == 3; });
//
// A match is a packet type or any predicate over a frame.

#include "model/time_source.h"
#include "support/recording_tx_path.h"
#include "support/unit_simulator/sim_firing_payloads.h"
#include "support/unit_simulator/unit_simulator.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace Skorvan::testing {

struct firing_frame {
    monotonic_time_source::time_point at;
    std::uint16_t address = 0;
    std::uint8_t packet_type = 0;
    std::uint8_t id = 0;
    byte_vector payload;
    std::optional<sim_arm_payload> arm;              // ARM with a payload of its length
    std::vector<sim_sched_entry> entries;            // SCHEDULE_ADD of whole entries
    std::optional<sim_overrides_payload> overrides;  // MASTER_OVERRIDES of its length
    std::optional<bool> urgent;                      // as the multiplexer queued it
};

class frame_match {
public:
    // Implicit, so a packet type stands as it is wherever a match is asked for.
    frame_match(std::uint8_t packet_type)
        : test_([packet_type](const firing_frame& f) { return f.packet_type == packet_type; })
    {
    }
    template <class Test>
        requires std::is_invocable_r_v<bool, const Test&, const firing_frame&>
    frame_match(Test test) : test_(std::move(test))
    {
    }

    bool operator()(const firing_frame& frame) const { return test_(frame); }

private:
    std::function<bool(const firing_frame&)> test_;
};

class firing_frame_log {
public:
    using duration = monotonic_time_source::clock::duration;

    // `sent` is what the multiplexer transmitted, in order, for the urgent flags.
    explicit firing_frame_log(const std::vector<sim_received_frame>& received, const std::vector<recorded_tx>& sent = {});
    static firing_frame_log of(const unit_simulator& sim) { return firing_frame_log(sim.received()); }
    static firing_frame_log of(const unit_simulator& sim, const recorded_tx_log& sent)
    {
        return firing_frame_log(sim.received(), sent.frames());
    }

    const std::vector<firing_frame>& frames() const { return frames_; }
    std::vector<firing_frame> select(const frame_match& what) const;
    std::size_t count(const frame_match& what) const { return select(what).size(); }
    // Frames matching `what` that came after the first frame matching `first`; none when no frame
    // matches `first`.
    std::vector<firing_frame> after_first(const frame_match& what, const frame_match& first) const;
    // The times between consecutive frames matching `what`.
    std::vector<duration> gaps(const frame_match& what) const;
    // Every schedule entry of the frames matching `what`, in the order sent.
    std::vector<sim_sched_entry> entries(const frame_match& what) const;

private:
    std::vector<firing_frame> frames_;
};

}  // namespace Skorvan::testing
