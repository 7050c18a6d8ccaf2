#pragma once

#include "model/time_source.h"
#include "support/unit_simulator/pseudo_terminal.h"
#include "support/unit_simulator/sim_frames.h"
#include "support/unit_simulator/simulated_unit.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Skorvan::testing {

// Deliberate misbehaviour, applied to replies (requests on the unit's own interface and on the
// radio relay). Frames the test sends itself are not touched.
struct sim_faults {
    int drop_first_requests = 0;  // the first k requests get no reply (they are still recorded)
    bool hold_replies = false;    // replies wait until release_held_replies()
    std::chrono::milliseconds reply_delay{0};  // real time before a reply is written
    bool wrong_id = false;
    bool wrong_type = false;
    bool wrong_address = false;
    bool bad_crc = false;             // the interface-unit frame's CRC is off by one bit
    bool split_writes = false;        // each reply leaves in two writes
    bool split_unit_frames = false;   // each reply's unit frame travels in two interface-unit frames
    bool glue_frames = false;         // each reply leaves in one write behind a frame on an unused interface
    std::optional<std::size_t> short_status;    // status replies cut to this many bytes
    std::optional<std::size_t> short_key_echo;  // set-key echoes cut to this many bytes
    std::map<std::uint8_t, byte_vector> reply_override;  // packet type -> reply payload used instead
};

// One interface-unit frame the simulator received, with the unit frames completed by its payload.
struct sim_received_frame {
    monotonic_time_source::time_point at;
    std::uint16_t mask = 0;
    byte_vector payload;
    std::vector<sim_frames::unit_frame> units;
};

// Plays an interface unit on the far side of a pseudo-terminal: give the code under test
// port_path() as its serial port.
//
//     unit_simulator sim(std::make_unique<simulated_brannock>(), clock);
//     sim.add_firing_unit(std::make_unique<simulated_firing_unit>(7, sim_quellix));
//     sim.send_unprompted_status();                  // what detection listens for
//     sim.set_faults({.hold_replies = true});        // misbehave from now on
//     sim.wait_until([](const auto& frames) { return frames.size() >= 2; });
//
// A request on the radio relay to the broadcast address (0x3FF) reaches every firing unit, and none
// answers it. Faults of one unit alone are that unit's (simulated_unit::set_faults).
//
// Adding a unit kind: derive from simulated_unit, register one handler per packet type with on()
// in the constructor and build the kind's status in build_status(); a firing-unit kind that only
// differs on the wire is one more sim_firing_unit_kind row. Extra behaviour shared by several kinds
// (external memory, say) is a helper that calls on() for its packet types on any unit. Requests on the unit's own interface go to the interface unit,
// requests on the radio relay to the firing unit at the request's address. Every received frame
// is recorded with the time of `clock` when it arrived, so tests on a manual clock can check
// periods and attempt spacing.
class unit_simulator {
public:
    explicit unit_simulator(std::unique_ptr<simulated_unit> interface_unit,
                            const monotonic_time_source& clock = monotonic_time_source::system());
    ~unit_simulator();
    unit_simulator(const unit_simulator&) = delete;
    unit_simulator& operator=(const unit_simulator&) = delete;

    const std::string& port_path() const { return terminal_.slave_path(); }
    // For a test that destroys the simulator while the code under test still has the port.
    port_number_hold hold_port_number() const { return terminal_.hold_number(); }

    simulated_unit& interface_unit() { return *interface_unit_; }
    template <class Unit>
    Unit& interface_unit_as()
    {
        return dynamic_cast<Unit&>(*interface_unit_);
    }

    // Firing units behind the radio relay, by their address.
    simulated_unit& add_firing_unit(std::unique_ptr<simulated_unit> unit);
    void remove_firing_unit(std::uint16_t address);

    sim_faults faults() const;
    void set_faults(sim_faults faults);
    // Sends every held reply now; returns how many.
    std::size_t release_held_replies();
    // Real time, bounded: until `count` replies are held (a request is recorded before its reply
    // is made, so a test that saw the request waits here before releasing its reply).
    bool wait_for_held_replies(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // The interface unit's unprompted status report (reply flag, id `id`, status type).
    void send_unprompted_status(std::uint8_t id = 0, std::uint16_t mask = sim_interface::unit_comms);
    void send_unit_frame(std::uint16_t mask, const sim_frames::unit_frame& frame);
    void send_interface_frame(std::uint16_t mask, const byte_vector& payload);
    void send_raw(const byte_vector& bytes);

    std::vector<sim_received_frame> received() const;
    // Replies written or held so far, by every unit.
    std::size_t replies() const;
    // Unit frames received on `mask`, optionally only of one packet type, with their arrival times.
    std::vector<std::pair<monotonic_time_source::time_point, sim_frames::unit_frame>>
    unit_frames(std::uint16_t mask, std::optional<std::uint8_t> packet_type = std::nullopt) const;
    void clear_received();

    // Waits, in real time but never longer than `limit`, until `done` holds over the frames
    // received so far. For bytes in flight only; time-outs of the code under test run on its clock.
    // `done` runs under the simulator's lock: use the frames it is given, not the simulator.
    bool wait_until(const std::function<bool(const std::vector<sim_received_frame>&)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool wait_for_frames(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    struct pending_reply {
        std::optional<std::chrono::steady_clock::time_point> due;  // none: held
        std::vector<byte_vector> writes;
    };

    void run(std::stop_token stop);
    void consume(std::uint8_t byte);
    void on_interface_frame(sim_frames::interface_frame frame);
    void answer(std::uint16_t mask, const sim_frames::unit_frame& request);
    std::vector<byte_vector> reply_writes(std::uint16_t mask, sim_frames::unit_frame reply, const sim_faults& faults) const;
    void flush_due_replies();
    void write(const byte_vector& bytes);

    const monotonic_time_source& clock_;
    pseudo_terminal terminal_;
    std::unique_ptr<simulated_unit> interface_unit_;
    int wake_fd_ = -1;

    // Reader-thread only: the frame receivers.
    sim_frames::frame_receiver interface_receiver_;
    std::map<std::uint16_t, sim_frames::frame_receiver> unit_receivers_;

    mutable std::mutex mutex_;  // guards everything below
    mutable std::condition_variable received_changed_;
    std::map<std::uint16_t, std::shared_ptr<simulated_unit>> firing_units_;
    sim_faults faults_;
    int requests_seen_ = 0;
    std::size_t replies_ = 0;
    std::vector<sim_received_frame> received_;
    std::deque<pending_reply> pending_;

    std::mutex write_mutex_;  // keeps each write of the simulator whole on the pseudo-terminal
    std::jthread reader_;
};

}  // namespace Skorvan::testing
