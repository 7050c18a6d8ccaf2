#pragma once

// The test bench of the firing side: a firing-unit multiplexer on a manual clock, relayed by a
// control interface unit model over a pseudo-terminal to simulated firing units, with the clocks,
// audio device, dialogs and pickers a firing page takes. One manual clock, `clock`, times the
// multiplexer's reply waits and stamps every frame the simulator receives, so the frame log's
// times and gaps are exact.
//
//     firing_rig rig;
//     auto unit = rig.add_vantor(2, 4);                      // UA 3 at firing address 5, both sides
//     rig.sim_unit(2).set_faults(sim_unit_faults::deaf_to({sim_fu_packet::schedule_add}));
//     const auto waits = rig.clock.timed_waits();
//     auto done = firing_unit_schedule_upload(unit, part, rig.dialogs, rig.ui());
//     rig.expire_reply_waits(waits, 3);                      // all three attempts time out
//     ASSERT_TRUE(rig.ui().run_until([&] { return rig.dialogs.open_count() == 1; }));
//     ASSERT_TRUE(rig.barrier());                            // everything queued has arrived
//     EXPECT_EQ(rig.frames().count(sim_fu_packet::schedule_add), 3U);
//
// What is where:
//   - `mux` is the shared firing-unit multiplexer; `clock` advances only when the test says.
//   - `path` is a second transmit path, registered before the control interface unit, that
//     records every transmission on the worker and can hold the worker inside its tx: while held,
//     nothing reaches the simulator (recording_tx_path.h). The destructor releases a hold.
//   - `ciu` is the control interface unit and its simulator (brannock_rig.h); `ui()` is its
//     manual UI thread, which every unit operation continues on.
//   - `add_vantor` and `add_quellix` make a unit model and its simulated twin at one unit address
//     and put the model into `firing_units`; the model's firing address is set directly, no
//     request is sent.
//   - `frames()` decodes the radio relay so far, each frame with whether its transaction was
//     urgent (firing_frame_log.h); `barrier()` returns once everything queued before it has
//     reached the simulator (mux_barrier.h).
//   - `monotonic` and `wall` are manual time sources for the page's clocks; `audio` is the sound
//     output; `dialogs` and `pickers` answer as scripted.
//
// Pitfalls:
//   - Frames are in flight until the simulator has read them. Before lifting a unit's fault (or
//     changing it in any way a frame already sent should not see), pass a barrier.
//   - A barrier's marker queues behind a transaction that still waits for its reply: let that one
//     end first (expire_reply_waits), or wait on `ciu.sim` for what you expect.
//   - Answer every dialog a test opens: an open one holds its coroutine, which then leaks.

#include "devices/quellix.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "model/observable_collection.h"
#include "support/brannock_rig.h"
#include "support/fake_audio_graph.h"
#include "support/firing_frame_log.h"
#include "support/manual_time_source.h"
#include "support/manual_wait_clock.h"
#include "support/mux_barrier.h"
#include "support/recording_tx_path.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

namespace Skorvan::testing {

struct firing_rig {
    firing_rig() { ciu.link_up(); }

    // Stops the multiplexer first, so every request still in flight fails and its continuation
    // runs here while the UI thread still exists. A dialog left open is never answered: answer it
    // before the test ends.
    ~firing_rig()
    {
        path.release();  // a worker held in the path would keep the multiplexer from stopping
        mux.stop();
        ciu.ui.run_until_idle();
        for (const auto& unit : firing_units) {
            unit->destroy();
        }
        firing_units.clear();
        ciu.ui.run_until_idle();
    }

    firing_rig(const firing_rig&) = delete;
    firing_rig& operator=(const firing_rig&) = delete;

    std::shared_ptr<DataModels::vantor> add_vantor(std::uint16_t unit_address, std::uint16_t firing_address)
    {
        return add_unit<DataModels::vantor>(unit_address, firing_address, sim_vantor);
    }

    std::shared_ptr<DataModels::quellix> add_quellix(std::uint16_t unit_address, std::uint16_t firing_address)
    {
        return add_unit<DataModels::quellix>(unit_address, firing_address, sim_quellix);
    }

    simulated_firing_unit_model& sim_unit(std::uint16_t unit_address)
    {
        const auto found = sim_units_.find(unit_address);
        if (found == sim_units_.end()) {
            throw std::out_of_range("no simulated firing unit at unit address " + std::to_string(unit_address));
        }
        return *found->second;
    }

    pumped_ui_dispatcher& ui() { return ciu.ui; }

    template <class T>
    typename completion<T>::value_type run(completion<T> pending)
    {
        return ciu.run(std::move(pending));
    }

    // Lets `count` reply waits of the multiplexer end unanswered, one after the other: each time
    // the worker has begun its next wait, time moves on by `timeout`. `waits_before` is
    // clock.timed_waits() taken before the requests were made, so a wait that began before this
    // call is not missed. Only the multiplexer waits on `clock` here; code that adds timed waits of
    // its own on it must count them in.
    void expire_reply_waits(std::size_t waits_before, std::size_t count,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(500))
    {
        for (std::size_t i = 1; i <= count; ++i) {
            clock.wait_for_timed_waits(waits_before + i);
            clock.advance(timeout);
        }
    }

    [[nodiscard]] bool barrier() { return barrier_.pass(); }
    firing_frame_log frames() const { return firing_frame_log::of(ciu.sim, sent); }

    debug_log log;
    manual_wait_clock clock;
    recorded_tx_log sent{clock};
    recording_tx_path path{sent};
    unit_protocol_mux mux{log, clock};

private:
    // Registered before the control interface unit, so a transmission held in `path` has not yet
    // gone through the unit to the simulator.
    bool path_registered_ = (mux.add_tx_interface(path), true);

public:
    brannock_rig ciu{mux, clock};
    manual_monotonic_time_source monotonic;
    manual_wall_time_source wall;
    fake_audio_device audio;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    observable_collection<DataModels::firing_unit> firing_units;

private:
    template <class Model>
    std::shared_ptr<Model> add_unit(std::uint16_t unit_address, std::uint16_t firing_address, const sim_firing_unit_kind& kind)
    {
        auto& added = ciu.sim.add_firing_unit(std::make_unique<simulated_firing_unit_model>(unit_address, kind));
        auto& twin = dynamic_cast<simulated_firing_unit_model&>(added);
        twin.modify_status([&](sim_firing_unit_status& s) { s.firing_address = firing_address; });
        sim_units_[unit_address] = &twin;
        auto unit = std::make_shared<Model>(log, unit_address, mux, ciu.ui, ciu.ui_clock);
        unit->set_firing_address(firing_address);
        firing_units.add(unit);
        return unit;
    }

    mux_barrier barrier_{mux, ciu.sim};
    std::map<std::uint16_t, simulated_firing_unit_model*> sim_units_;
};

}  // namespace Skorvan::testing
