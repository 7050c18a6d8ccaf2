#pragma once

// A simulated unit with external memory and a reflash, served in-process behind a multiplexer
// that runs on a manual clock, so a firmware update runs against it at once and a silent unit
// costs no real time.
//
//     testing::in_process_unit target;
//     target.memory->script(sim_packet::eeprom_external_write, {sim_memory_reply::silence()});
//     reprogram update(target.log, events, target.mux, testing::in_process_unit::address, image, 0x100);
//     target.clock.wait_for_timed_waits(1);  // the first chunk waits for its reply

#include "devices/unit_protocol_mux.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_reflash.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace Skorvan::testing {

// Hands every transmission straight to the simulated unit and its reply straight back.
class in_process_path final : public unit_protocol_mux_tx_interface {
public:
    explicit in_process_path(simulated_unit& unit) : unit_(unit) {}

    void tx(unit_protocol_mux& mux, bool, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool) override
    {
        const sim_frames::unit_frame request{false, static_cast<std::uint8_t>(packet_type), address, id,
                                             byte_vector(payload.begin(), payload.end())};
        if (const auto reply = unit_.handle(request)) {
            mux.rx(true, address, packet_type, id, *reply);
        }
    }

private:
    simulated_unit& unit_;
};

// An image whose bytes all differ from their neighbours, so a misplaced chunk shows.
inline byte_vector image_of(std::size_t size)
{
    byte_vector image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 31 + 5);
    }
    return image;
}

struct in_process_unit {
    static constexpr std::uint16_t address = 0x3FD;

    in_process_unit() { mux.add_tx_interface(path); }
    ~in_process_unit() { mux.stop(); }
    in_process_unit(const in_process_unit&) = delete;
    in_process_unit& operator=(const in_process_unit&) = delete;

    // Lets the multiplexer's reply waits for the next `count` silent transmissions run out.
    void time_out(std::size_t count, std::chrono::milliseconds each)
    {
        for (std::size_t i = 0; i < count; ++i) {
            clock.wait_for_timed_waits(++timed_waits);
            clock.advance(each);
        }
    }

    debug_log log;
    manual_wait_clock clock;
    simulated_brannock unit;
    std::shared_ptr<simulated_external_memory> memory = simulated_external_memory::attach(unit);
    std::shared_ptr<simulated_reflash> reflash = simulated_reflash::attach(unit, memory);
    in_process_path path{unit};
    unit_protocol_mux mux{log, clock};
    std::size_t timed_waits = 0;
};

}  // namespace Skorvan::testing
