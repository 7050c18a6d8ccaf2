#pragma once

// A timecode interface unit model wired to a simulated unit over a pseudo-terminal, registered
// with an FSK and an SMPTE fire clock. Unit, clocks and simulator all read one manual clock, so
// link delays, time bases and carried-forward times are exact; the clocks' pollers are off and
// tests poll by hand with poll_once. Reply time-outs pass only when the test advances `clock`.
//
//     terrowin_rig rig;
//     rig.link_up();                                      // the unit's port is open and reading
//     ASSERT_EQ(rig.run(rig.unit->status_update()), true);
//     rig.fsk_clock.poll_once();                          // the clock asks the unit, off its thread

#include "devices/terrowin.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/debug_log.h"
#include "platform/thread_pool.h"
#include "support/manual_time_source.h"
#include "support/manual_wait_clock.h"
#include "support/unit_simulator/simulated_terrowin.h"
#include "support/unit_simulator/unit_simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Skorvan::testing {

// Counts a bindable object's announcements by name; safe when they come from other threads,
// also from one still running as the counter goes (the counts live as long as any call).
class announcement_counter {
public:
    explicit announcement_counter(const bindable& source)
        : state_(std::make_shared<state>()),
          hook_(source.PropertyChanged.subscribe([counts = state_](const bindable&, std::string_view name) {
              {
                  const std::lock_guard lock(counts->mutex);
                  ++counts->by_name[std::string(name)];
              }
              counts->changed.notify_all();
          }))
    {
    }

    int count(const std::string& name) const
    {
        const std::lock_guard lock(state_->mutex);
        return count_locked(name);
    }

    // Real time, bounded: only for work already under way on other threads.
    bool wait_for(const std::string& name, int at_least, std::chrono::milliseconds limit = std::chrono::seconds(5)) const
    {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, limit, [&] { return count_locked(name) >= at_least; });
    }

private:
    struct state {
        std::mutex mutex;  // guards by_name
        std::condition_variable changed;
        std::map<std::string, int> by_name;
    };

    int count_locked(const std::string& name) const
    {
        const auto found = state_->by_name.find(name);
        return found == state_->by_name.end() ? 0 : found->second;
    }

    std::shared_ptr<state> state_;
    subscription hook_;
};

struct terrowin_rig {
    terrowin_rig() { create(); }

    ~terrowin_rig()
    {
        if (unit) {
            unit->destroy();
        }
        unit.reset();
    }

    void create()
    {
        unit = std::make_unique<DataModels::terrowin>(log, serial_port_device_info{sim.port_path(), "Skorvan TIU", true},
                                                      fsk_clock, smpte_clock, clock, wall);
    }

    simulated_terrowin& sim_unit() { return sim.interface_unit_as<simulated_terrowin>(); }

    template <class T>
    static typename completion<T>::value_type run(const completion<T>& pending,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        if (!finishes(pending, limit)) {
            // Waiting on it would hang the test until ctest kills it, hiding which step stuck.
            throw std::runtime_error("operation never finished");
        }
        return pending.wait();
    }

    // Real time, bounded: whether the result arrives within `limit`.
    template <class T>
    static bool finishes(const completion<T>& pending, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        auto state = std::make_shared<ready_flag>();
        pending.then(thread_pool::shared(), [state](const auto&) {
            {
                const std::lock_guard lock(state->mutex);
                state->ready = true;
            }
            state->cv.notify_all();
        });
        std::unique_lock lock(state->mutex);
        return state->cv.wait_for(lock, limit, [&] { return state->ready; });
    }

    // Advances the manual clock in reply time-outs until `pending` has finished (the worker may not
    // have begun its wait when the first advance comes).
    template <class T>
    void time_out(const completion<T>& pending)
    {
        for (int step = 0; step < 100 && !finishes(pending, std::chrono::milliseconds(20)); ++step) {
            clock.advance(std::chrono::milliseconds(500));
        }
        EXPECT_TRUE(pending.ready()) << "operation never timed out";
    }

    // STATUS_GET requests the simulator has received.
    std::size_t status_requests() const { return sim.unit_frames(sim_interface::unit_comms, sim_packet::status_get).size(); }

    // Real time, bounded: until the simulator has received `count` requests of the type in all.
    bool wait_for_requests(std::uint8_t packet_type, std::size_t count)
    {
        return sim.wait_until([&](const auto& frames) { return count_requests(frames, packet_type) >= count; });
    }
    bool wait_for_status_requests(std::size_t count) { return wait_for_requests(sim_packet::status_get, count); }

    // Returns once a status poll has reached the simulator and been answered: the port opens on its
    // own thread, and a request written before it opened is lost, so a lost one is timed out on
    // the manual clock and sent again.
    void link_up()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::size_t before = status_requests();
            auto pending = unit->status_update();
            if (sim.wait_until([&](const auto& frames) { return count_requests(frames, sim_packet::status_get) > before; },
                               std::chrono::milliseconds(100))) {
                ASSERT_TRUE(run(pending)) << "the simulated unit did not answer";
                return;
            }
            time_out(pending);
        }
        FAIL() << "the unit never opened its port";
    }

    debug_log log;
    manual_wait_clock clock;
    manual_wall_time_source wall;
    timecode_clock_options clock_options{&clock, &wall, std::chrono::milliseconds(250), false};
    fsk_timecode_mux fsk_clock{log, clock_options};
    smpte_timecode_mux smpte_clock{log, clock_options};
    unit_simulator sim{std::make_unique<simulated_terrowin>(), clock};
    std::unique_ptr<DataModels::terrowin> unit;

private:
    struct ready_flag {
        std::mutex mutex;  // guards ready
        std::condition_variable cv;
        bool ready = false;
    };

    static std::size_t count_requests(const std::vector<sim_received_frame>& frames, std::uint8_t packet_type)
    {
        std::size_t n = 0;
        for (const auto& frame : frames) {
            for (const auto& u : frame.units) {
                n += frame.mask == sim_interface::unit_comms && !u.reply && u.packet_type == packet_type ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace Skorvan::testing
