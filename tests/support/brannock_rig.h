#pragma once

// A control interface unit model wired to a unit simulator over a pseudo-terminal, with a manual
// UI thread. The unit's own requests run on the real clock (the simulator answers at once); UI
// timers such as the keep-awake run on `ui_clock`, which also stamps what the simulator receives
// unless the rig is given another clock for that (the firing rig gives its multiplexer's, so frame
// times and reply time-outs share one time line).
//
//     brannock_rig rig;
//     rig.link_up();                                   // the unit's port is open and reading
//     EXPECT_TRUE(rig.run(rig.unit->status_update()));

#include "devices/brannock.h"
#include "devices/unit_protocol_mux.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/unit_simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Skorvan::testing {

// Returns once the control interface unit model on `sim`'s port has handled every byte sent to it
// so far and everything it wrote before has arrived: the unit echoes extension frames in order
// with the rest of its traffic. `probe_number` tells this probe from earlier ones.
inline void wait_for_extension_echo(unit_simulator& sim, unsigned probe_number)
{
    const byte_vector probe{0xE1, static_cast<std::uint8_t>(probe_number >> 8), static_cast<std::uint8_t>(probe_number)};
    sim.send_interface_frame(sim_interface::extension, probe);
    ASSERT_TRUE(sim.wait_until([&](const auto& frames) {
        for (const auto& frame : frames) {
            if (frame.mask == sim_interface::extension && frame.payload == probe) {
                return true;
            }
        }
        return false;
    })) << "the unit never opened its port";
}

struct brannock_rig {
    // The clock that times the unit's own reply waits; a manual one lets a test run out a unit
    // that stopped answering without waiting in real time.
    struct unit_waits_on {
        waitable_time_source& clock;
    };

    explicit brannock_rig(unit_protocol_mux& shared_mux) : firing_mux(shared_mux) { create(); }
    brannock_rig(unit_protocol_mux& shared_mux, unit_waits_on unit_waits)
        : firing_mux(shared_mux), unit_clock_(unit_waits.clock)
    {
        create();
    }
    brannock_rig(unit_protocol_mux& shared_mux, const monotonic_time_source& frame_stamps)
        : stamp_clock(frame_stamps), firing_mux(shared_mux)
    {
        create();
    }

    ~brannock_rig()
    {
        if (unit) {
            unit->destroy();
        }
        ui.run_until_idle();
        unit.reset();
        ui.run_until_idle();  // continuations the teardown released
    }

    void create()
    {
        unit = std::make_unique<DataModels::brannock>(log, serial_port_device_info{sim.port_path(), "Skorvan CIU", true},
                                                      firing_mux, ui, unit_clock_);
    }

    simulated_brannock& sim_unit() { return sim.interface_unit_as<simulated_brannock>(); }

    // Returns once the unit's port reads: an extension frame written now comes back once it is open.
    void link_up() { sync(); }

    // Returns once the unit has handled every byte sent to it so far and everything it wrote before
    // has arrived: the unit echoes extension frames in order with the rest of its traffic.
    void sync() { wait_for_extension_echo(sim, ++probe_count); }

    template <class T>
    typename completion<T>::value_type run(completion<T> pending)
    {
        if (!ui.run_until([&] { return pending.ready(); })) {
            // Waiting on it would hang the test until ctest kills it, hiding which step stuck.
            throw std::runtime_error("operation never finished");
        }
        return pending.wait();
    }

    // Sets the simulated unit's firmware version and lets the model learn it from a status poll.
    void poll_with_firmware(std::uint16_t version)
    {
        auto status = sim_unit().status();
        status.header.firmware_version = version;
        sim_unit().set_status(status);
        ASSERT_TRUE(run(unit->status_update()));
    }

    debug_log log;
    manual_wait_clock ui_clock;
    const monotonic_time_source& stamp_clock = ui_clock;  // when the simulator received each frame
    pumped_ui_dispatcher ui{ui_clock};
    unit_simulator sim{std::make_unique<simulated_brannock>(), stamp_clock};
    unit_protocol_mux& firing_mux;
    waitable_time_source& unit_clock_ = waitable_time_source::system();
    std::unique_ptr<DataModels::brannock> unit;
    unsigned probe_count = 0;
};

}  // namespace Skorvan::testing
