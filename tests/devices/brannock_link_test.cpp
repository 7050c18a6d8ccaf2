// The control interface unit's link role: routing by interface mask, the keep-awake traffic, the
// shared firing-unit multiplexer across several units, destroy, and the log and firmware entry
// points.
#include "devices/brannock.h"

#include "support/brannock_rig.h"
#include "support/unit_simulator/simulated_firing_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::brannock_rig;
using testing::byte_vector;
using testing::sim_faults;
using testing::simulated_firing_unit;
namespace sim_frames = testing::sim_frames;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

bool is_keep_awake(const testing::sim_received_frame& frame)
{
    return frame.mask == sim_interface::wireless && frame.payload == byte_vector{0x54};
}

std::vector<monotonic_time_source::time_point> keep_awake_times(const testing::unit_simulator& sim)
{
    std::vector<monotonic_time_source::time_point> times;
    for (const auto& frame : sim.received()) {
        if (is_keep_awake(frame)) {
            times.push_back(frame.at);
        }
    }
    return times;
}

std::size_t wireless_requests_to(const testing::unit_simulator& sim, std::uint16_t address)
{
    const auto frames = sim.unit_frames(sim_interface::wireless, sim_packet::status_get);
    return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [&](const auto& entry) {
        return entry.second.address == address && !entry.second.reply;
    }));
}

class BrannockLinkTest : public ::testing::Test {
protected:
    debug_log log;
    unit_protocol_mux firing_mux{log};
};

TEST_F(BrannockLinkTest, KeepAwakeGoesOutEvery250msUntilRadioTrafficQuietsItForAMinute)
{
    brannock_rig rig(firing_mux);
    rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit>(7));
    rig.link_up();
    const auto start = rig.ui_clock.now();
    for (std::size_t i = 1; i <= 3; ++i) {
        rig.ui.advance(250ms);
        rig.sync();
    }
    EXPECT_EQ(keep_awake_times(rig.sim),
              (std::vector<monotonic_time_source::time_point>{start + 250ms, start + 500ms, start + 750ms}));

    const auto answered = firing_mux.txAsync(7, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 1, false).wait();
    EXPECT_TRUE(answered.success);
    rig.ui.run_until_idle();  // the re-arm the radio frame posted
    const auto quiet_from = rig.ui_clock.now();

    rig.ui.advance(59'750ms);
    rig.sync();
    EXPECT_EQ(keep_awake_times(rig.sim).size(), 3U);
    for (int i = 0; i < 2; ++i) {
        rig.ui.advance(250ms);
        rig.sync();  // stamped on arrival: let it arrive before time moves on
    }
    const auto times = keep_awake_times(rig.sim);
    ASSERT_EQ(times.size(), 5U);
    EXPECT_EQ(times[3], quiet_from + 60s);
    EXPECT_EQ(times[4], quiet_from + 60s + 250ms);
}

TEST_F(BrannockLinkTest, FramesAreRoutedByTheirExactInterfaceMask)
{
    brannock_rig rig(firing_mux);
    rig.link_up();

    // The extension port is echoed unchanged and reaches no multiplexer.
    rig.sim.send_interface_frame(sim_interface::extension, byte_vector{0x01, 0x02, 0x03});
    ASSERT_TRUE(rig.sim.wait_until([](const auto& frames) {
        return std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f.mask == sim_interface::extension && f.payload == byte_vector{0x01, 0x02, 0x03};
        });
    }));

    // A status reply matching the waiting request completes it only on the unit's own interface.
    sim_faults held;
    held.hold_replies = true;
    rig.sim.set_faults(held);
    auto pending = rig.unit->status_update();
    ASSERT_TRUE(rig.sim.wait_until([](const auto& frames) {
        return std::any_of(frames.begin(), frames.end(), [](const auto& f) { return f.mask == sim_interface::unit_comms; });
    }));
    const auto request = rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::status_get).front().second;
    const sim_frames::unit_frame reply{true, sim_packet::status_get, request.address, request.id,
                                       rig.sim_unit().status_payload()};
    for (const std::uint16_t wrong_mask : {0x0005, 0x0000, 0x0004, 0x0002}) {
        rig.sim.send_unit_frame(wrong_mask, reply);
        rig.sync();
        rig.ui.run_until_idle();
        EXPECT_FALSE(pending.ready()) << "mask " << wrong_mask;
    }
    rig.sim.send_unit_frame(sim_interface::unit_comms, reply);
    EXPECT_TRUE(rig.run(pending));
}

TEST_F(BrannockLinkTest, EveryFiringUnitRequestLeavesOnceThroughEachConnectedUnit)
{
    brannock_rig first(firing_mux);
    brannock_rig second(firing_mux);
    first.link_up();
    second.link_up();
    firing_mux.txAsync(9, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false).wait();
    // A command without a reply completes before the worker sends it: wait for it on the wire.
    const auto arrived = [](std::size_t count) {
        return [count](const auto& frames) {
            std::size_t seen = 0;
            for (const auto& frame : frames) {
                for (const auto& unit : frame.units) {
                    seen += frame.mask == sim_interface::wireless && unit.address == 9 ? 1 : 0;
                }
            }
            return seen >= count;
        };
    };
    for (auto* rig : {&first, &second}) {
        ASSERT_TRUE(rig->sim.wait_until(arrived(1)));
        rig->sync();
        EXPECT_EQ(wireless_requests_to(rig->sim, 9), 1U);
    }

    brannock_rig third(firing_mux);
    third.link_up();
    firing_mux.txAsync(9, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false).wait();
    ASSERT_TRUE(first.sim.wait_until(arrived(2)));
    ASSERT_TRUE(second.sim.wait_until(arrived(2)));
    ASSERT_TRUE(third.sim.wait_until(arrived(1)));
    for (auto* rig : {&first, &second, &third}) {
        rig->sync();
    }
    EXPECT_EQ(wireless_requests_to(first.sim, 9), 2U);
    EXPECT_EQ(wireless_requests_to(second.sim, 9), 2U);
    EXPECT_EQ(wireless_requests_to(third.sim, 9), 1U);

    // Only the unit that relays the answer is needed: a reply from one of them completes the request.
    third.sim.add_firing_unit(std::make_unique<simulated_firing_unit>(9));
    const auto answered = firing_mux.txAsync(9, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 1, false).wait();
    EXPECT_TRUE(answered.success);
    ASSERT_TRUE(answered.data);
    EXPECT_EQ(answered.data->size(), testing::sim_vantor.status_length);
}

TEST_F(BrannockLinkTest, DestroyWhileRequestsAreInFlightResumesEveryCallerAndFreesThePort)
{
    brannock_rig rig(firing_mux);
    rig.link_up();
    sim_faults held;
    held.hold_replies = true;
    rig.sim.set_faults(held);

    auto status = rig.unit->status_update();
    auto join = rig.unit->join_begin();
    auto calibration = rig.unit->calibration_get();
    ASSERT_TRUE(rig.sim.wait_until([](const auto& frames) { return !frames.empty() && frames.back().mask == sim_interface::unit_comms; }));
    // A radio frame whose keep-awake re-arm is still in the post when the unit goes.
    firing_mux.txAsync(3, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false).wait();

    rig.unit->destroy();
    rig.unit->destroy();  // a second call does nothing
    rig.sim.release_held_replies();
    ASSERT_TRUE(rig.ui.run_until([&] { return status.ready() && join.ready() && calibration.ready(); }));
    EXPECT_FALSE(status.wait());
    EXPECT_FALSE(join.wait());
    EXPECT_FALSE(calibration.wait());
    EXPECT_EQ(rig.unit->firmware_version(), 0xFFFF);

    // The shared multiplexer has no path left: a command now fails instead of going out later.
    EXPECT_FALSE(firing_mux.txAsync(3, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false).wait().success);
    // Operations on a destroyed unit resume their callers with a failure.
    EXPECT_FALSE(rig.run(rig.unit->status_update()));

    rig.unit.reset();
    rig.ui.advance(1s);  // no keep-awake timer and no post may touch the freed unit
    rig.create();        // the port is free for the next owner
    rig.sim.set_faults({});
    rig.link_up();
    EXPECT_TRUE(rig.run(rig.unit->status_update()));
}

class recording_log_handler final : public unit_log_retrieve_event_handler {
public:
    void retrieve_update(std::int32_t status) override
    {
        const std::lock_guard lock(mutex);
        statuses.push_back(status);
    }
    std::vector<std::int32_t> taken()
    {
        const std::lock_guard lock(mutex);
        return statuses;
    }
    std::mutex mutex;  // guards statuses: reports may come from the retrieval's thread
    std::vector<std::int32_t> statuses;
};

class recording_reprogram_handler final : public reprogram_events {
public:
    void stage_update(reprogram_stages stage, std::int32_t, const std::string& text) override
    {
        // Notified under the lock: the update thread may still be here when the test, woken by
        // the last report, ends and destroys this handler.
        const std::lock_guard lock(mutex);
        stages.push_back(stage);
        texts.push_back(text);
        changed.notify_all();
    }
    bool wait_for_done(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return std::count(stages.begin(), stages.end(), REPROGRAM_STAGE_DONE) >= static_cast<long>(count); });
    }
    std::mutex mutex;  // guards stages and texts: reports come from the update's thread
    std::condition_variable changed;
    std::vector<reprogram_stages> stages;
    std::vector<std::string> texts;
};

TEST_F(BrannockLinkTest, LogAndFirmwareEntryPointsEndWithAFailureTheUnitCausedAndLeaveNothingRunning)
{
    recording_reprogram_handler updates;  // outlives the unit, whose update thread reports to it
    brannock_rig rig(firing_mux);
    rig.link_up();
    recording_log_handler logs;
    rig.run(rig.unit->retrieve_log(logs));
    EXPECT_EQ(logs.taken(), (std::vector<std::int32_t>{-1}));  // no status yet, so no log
    EXPECT_FALSE(rig.run(rig.unit->clear_log()));

    // The unit refuses every memory access.
    sim_faults refusing;
    refusing.reply_override[sim_packet::eeprom_external_read] = byte_vector{0x03};
    refusing.reply_override[sim_packet::eeprom_external_write] = byte_vector{0x03};
    rig.sim.set_faults(refusing);
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    for (int round = 1; round <= 2; ++round) {
        rig.run(rig.unit->retrieve_log(logs));
        EXPECT_FALSE(rig.unit->log_retrieval_running());  // a failed retrieval leaves no running state
        const auto statuses = logs.taken();
        ASSERT_FALSE(statuses.empty());
        EXPECT_LT(statuses.back(), 0) << "round " << round;
    }
    EXPECT_FALSE(rig.run(rig.unit->clear_log()));

    EXPECT_LT(rig.unit->firmware_validate_image(byte_vector(0x9014, 0)), 0);
    EXPECT_TRUE(rig.unit->firmware_reprogram(updates, byte_vector(16, 0)));
    ASSERT_TRUE(updates.wait_for_done(1));
    EXPECT_TRUE(rig.unit->firmware_reprogram(updates, byte_vector(16, 0)));  // the first one ended
    ASSERT_TRUE(updates.wait_for_done(2));
    const std::lock_guard lock(updates.mutex);
    EXPECT_EQ(updates.stages.back(), REPROGRAM_STAGE_DONE);
    EXPECT_NE(updates.texts.back(), "Reflash completed");
}

}  // namespace
}  // namespace Skorvan
