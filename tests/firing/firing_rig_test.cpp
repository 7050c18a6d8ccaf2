// The firing test bench itself: broadcasts, the simulated units' schedules, ARM and overrides,
// per-unit faults, the barrier and a held multiplexer worker.
#include "support/firing_rig.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::byte_vector;
using testing::firing_rig;
using testing::sim_sched_entry;
using testing::sim_unit_faults;
namespace sim_fu_packet = testing::sim_fu_packet;
namespace sim_fu_state = testing::sim_fu_state;

// Serves both as a packet address and as the firing address inside a schedule entry.
constexpr std::uint16_t broadcast = comms_constants::COMMS_ADDRESS_BROADCAST;

// Packs each entry into 14 bytes: manual flag 1, firing address 2, cues 2, time 4, action 1, two
// zero bytes, pulse 2. Wider fields go high byte first, so a time of 5000 (0x1388) becomes 00 00
// 13 88. The two zero bytes are fixed, whatever the entry holds.
byte_vector entries(std::initializer_list<sim_sched_entry> list)
{
    byte_vector bytes;
    for (const auto& e : list) {
        // The casts keep the low byte after each shift and are required, because brace
        // initialisation rejects narrowing to std::uint8_t.
        const byte_vector one{e.manual,
                              static_cast<std::uint8_t>(e.firing_address >> 8),
                              static_cast<std::uint8_t>(e.firing_address),
                              static_cast<std::uint8_t>(e.cues >> 8),
                              static_cast<std::uint8_t>(e.cues),
                              static_cast<std::uint8_t>(e.time_ms >> 24),
                              static_cast<std::uint8_t>(e.time_ms >> 16),
                              static_cast<std::uint8_t>(e.time_ms >> 8),
                              static_cast<std::uint8_t>(e.time_ms),
                              e.action,
                              0,
                              0,
                              static_cast<std::uint8_t>(e.firing_pulse >> 8),
                              static_cast<std::uint8_t>(e.firing_pulse)};
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// Three units at packet addresses 1, 2 and 3 with firing addresses 10, 20 and 30. The rig is
// declared before the unit pointers because their initialisers call it, and members are
// initialised in declaration order.
class firing_rig_test : public ::testing::Test {
protected:
    // Only queues the packet. A test has to pass rig.barrier() before it reads what the simulated
    // units received.
    void broadcast_packet(comms_packet_types type, byte_vector payload = {}, std::int32_t attempts = 1)
    {
        rig.mux.txAsync(broadcast, type, std::move(payload), false, 0, attempts, true);
    }

    // Makes a single attempt and runs it to its result, so it suits exchanges that are expected to
    // be answered; tests of silence start send_packet themselves and expire the wait.
    unit_protocol_tx_response send(DataModels::firing_unit& unit, comms_packet_types type, byte_vector payload)
    {
        return rig.run(unit.send_packet(type, std::move(payload), true, 500, 1));
    }

    firing_rig rig;
    std::shared_ptr<DataModels::vantor> first = rig.add_vantor(1, 10);
    std::shared_ptr<DataModels::quellix> second = rig.add_quellix(2, 20);
    std::shared_ptr<DataModels::vantor> third = rig.add_vantor(3, 30);
};

TEST_F(firing_rig_test, a_broadcast_reaches_every_simulated_unit_and_none_answers)
{
    rig.sim_unit(3).modify_status([](auto& s) { s.arm_lock = 1; });
    const auto replies_before = rig.ciu.sim.replies();
    const byte_vector arm(21, 0x5A);
    broadcast_packet(COMMS_PACKET_TYPE_ARM, arm);
    broadcast_packet(COMMS_PACKET_TYPE_MASTER_OVERRIDES, {1, 2, 0});
    ASSERT_TRUE(rig.barrier());
    for (const std::uint16_t address : {1, 2, 3}) {
        SCOPED_TRACE(address);
        // Unit 3 records the ARM payload as well. Its lock stops the change of state, not the
        // reception.
        EXPECT_EQ(rig.sim_unit(address).arm_payloads(), std::vector<byte_vector>{arm});
        EXPECT_EQ(rig.sim_unit(address).overrides_received(), (std::vector<byte_vector>{{1, 2, 0}}));
    }
    EXPECT_EQ(rig.sim_unit(1).status().app_state, sim_fu_state::armed);
    EXPECT_EQ(rig.sim_unit(3).status().app_state, sim_fu_state::disarmed);  // its arm lock holds

    broadcast_packet(COMMS_PACKET_TYPE_DISARM);
    ASSERT_TRUE(rig.barrier());
    EXPECT_EQ(rig.sim_unit(1).status().app_state, sim_fu_state::disarmed);
    EXPECT_EQ(rig.sim_unit(2).disarms(), 1);
    EXPECT_EQ(rig.ciu.sim.replies(), replies_before);

    const auto log = rig.frames();
    // The log counts transmissions, not receivers: one ARM frame reached three units and still
    // counts as 1.
    EXPECT_EQ(log.count(sim_fu_packet::arm), 1U);
    EXPECT_EQ(log.select(sim_fu_packet::master_overrides).at(0).overrides,
              (testing::sim_overrides_payload{1, 2, 0}));
    // The two checks together fix the order: one DISARM after the first ARM, and no ARM after the
    // first DISARM.
    EXPECT_EQ(log.after_first(sim_fu_packet::disarm, sim_fu_packet::arm).size(), 1U);
    EXPECT_TRUE(log.after_first(sim_fu_packet::arm, sim_fu_packet::disarm).empty());
}

TEST_F(firing_rig_test, a_simulated_unit_keeps_its_schedule_in_time_order)
{
    EXPECT_TRUE(send(*first, COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}).success);
    // Sent with 5000 before 1000, so the sorted result cannot come from arrival order alone.
    EXPECT_TRUE(send(*first, COMMS_PACKET_TYPE_SCHEDULE_ADD,
                     entries({{0, 10, 0x1, 5000, 0, 0, 50}, {0, 10, 0x2, 1000, 0, 0, 50}}))
                    .success);
    // Same time as an entry already stored. It is expected after that one, so equal times keep
    // their order of arrival.
    EXPECT_TRUE(send(*first, COMMS_PACKET_TYPE_SCHEDULE_ADD, entries({{0, 10, 0x4, 5000, 1, 0, 0}})).success);
    EXPECT_EQ(rig.sim_unit(1).schedule(), (std::vector<sim_sched_entry>{{0, 10, 0x2, 1000, 0, 0, 50},
                                                                        {0, 10, 0x1, 5000, 0, 0, 50},
                                                                        {0, 10, 0x4, 5000, 1, 0, 0}}));
    EXPECT_TRUE(rig.sim_unit(2).schedule().empty());

    EXPECT_TRUE(send(*first, COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}).success);
    EXPECT_TRUE(rig.sim_unit(1).schedule().empty());
    EXPECT_EQ(rig.sim_unit(1).schedule_clears(), 2);
}

TEST_F(firing_rig_test, a_payload_of_broken_entries_is_not_answered)
{
    // An entry is 14 bytes, so these are no entry at all, one byte too few and one byte too many.
    // With 15 bytes the complete first entry is not kept either, as the empty schedule at the end
    // shows.
    for (const std::size_t length : {0U, 13U, 15U}) {
        SCOPED_TRACE(length);
        // The count is taken before sending so that the rig can tell the new reply wait from
        // earlier ones. The clock is manual, so an unanswered wait ends only when the test expires
        // it.
        const auto waits = rig.clock.timed_waits();
        auto pending = first->send_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD, byte_vector(length, 0), true, 500, 1);
        rig.expire_reply_waits(waits, 1);
        EXPECT_FALSE(rig.run(std::move(pending)).success);
    }
    EXPECT_TRUE(rig.sim_unit(1).schedule().empty());
}

TEST_F(firing_rig_test, a_repeated_transmission_adds_its_entries_once)
{
    testing::sim_faults late;
    late.hold_replies = true;  // the first answer comes after the second attempt
    rig.ciu.sim.set_faults(late);
    const auto waits = rig.clock.timed_waits();
    auto pending = first->send_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD, entries({{0, 10, 0x1, 7, 0, 0, 50}}), true, 500, 2);
    // Ends the wait of the first attempt, which makes the sender use its second and last one.
    rig.expire_reply_waits(waits, 1);
    // No barrier here: its marker would queue behind the transaction that waits for the reply.
    ASSERT_TRUE(rig.ciu.sim.wait_until([](const auto& frames) {
        std::size_t adds = 0;
        for (const auto& frame : frames) {
            for (const auto& unit : frame.units) {
                adds += unit.packet_type == sim_fu_packet::schedule_add ? 1 : 0;
            }
        }
        return adds == 2;
    }));
    // The wait above saw the second frame, not its answer, so the number of replies held by now is
    // at least one but not fixed.
    EXPECT_GE(rig.ciu.sim.release_held_replies(), 1U);
    EXPECT_TRUE(rig.run(std::move(pending)).success);
    ASSERT_TRUE(rig.barrier());  // the unit has handled both transmissions
    // Both transmissions carried the same entry, so a unit that did not recognise the repeat would
    // hold two.
    EXPECT_EQ(rig.sim_unit(1).schedule().size(), 1U);
}

TEST_F(firing_rig_test, manual_broadcasts_are_recorded_once_and_join_armed_schedules_for_their_address)
{
    // Locked before the ARM goes out, or the broadcast can reach unit 2 first and arm it.
    rig.sim_unit(2).modify_status([](auto& s) { s.arm_lock = 1; });  // stays disarmed
    broadcast_packet(COMMS_PACKET_TYPE_ARM, byte_vector(21, 0));
    // One entry for unit 1's firing address, one for unit 2's and one for everyone. Unit 1 should
    // take the first and last, unit 3 only the last, and unit 2 none because it is disarmed.
    const auto manual = entries({{1, 10, 0x1, 900, 0, 0, 50}, {1, 20, 0x1, 900, 0, 0, 50}, {1, broadcast, 0x8, 900, 2, 0, 0}});
    broadcast_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD, manual, 3);
    ASSERT_TRUE(rig.barrier());

    EXPECT_EQ(rig.frames().count(sim_fu_packet::schedule_add), 3U);
    for (const std::uint16_t address : {1, 2, 3}) {
        // Three attempts put three frames on the line, but each unit records the payload once.
        // Unit 2 records it too, although nothing joins its schedule.
        EXPECT_EQ(rig.sim_unit(address).manual_broadcasts(), std::vector<byte_vector>{manual}) << address;
    }
    EXPECT_EQ(rig.sim_unit(1).schedule(), (std::vector<sim_sched_entry>{{1, 10, 0x1, 900, 0, 0, 50},
                                                                        {1, broadcast, 0x8, 900, 2, 0, 0}}));
    EXPECT_TRUE(rig.sim_unit(2).schedule().empty());
    EXPECT_EQ(rig.sim_unit(3).schedule(), (std::vector<sim_sched_entry>{{1, broadcast, 0x8, 900, 2, 0, 0}}));
}

TEST_F(firing_rig_test, per_unit_faults_silence_one_unit_or_one_packet_type)
{
    rig.sim_unit(1).set_faults(sim_unit_faults::deaf());
    rig.sim_unit(2).set_faults(sim_unit_faults::deaf_to({sim_fu_packet::schedules_clear_all}));
    const auto waits = rig.clock.timed_waits();
    auto deaf = first->status_update();
    // A status update gives up after three unanswered attempts, so three waits have to be expired
    // before it can finish.
    rig.expire_reply_waits(waits, 3);
    EXPECT_FALSE(rig.run(std::move(deaf)));
    // Unit 2 ignores just the clear packet and still answers its status request.
    EXPECT_TRUE(rig.run(second->status_update()));

    const auto clear_waits = rig.clock.timed_waits();
    auto unheard = second->send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true, 500, 1);
    rig.expire_reply_waits(clear_waits, 1);
    EXPECT_FALSE(rig.run(std::move(unheard)).success);
    EXPECT_EQ(rig.sim_unit(2).schedule_clears(), 0);
    EXPECT_TRUE(send(*third, COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}).success);

    broadcast_packet(COMMS_PACKET_TYPE_DISARM);
    ASSERT_TRUE(rig.barrier());
    EXPECT_EQ(rig.sim_unit(1).disarms(), 0);  // a silent unit hears no broadcast either
    EXPECT_EQ(rig.sim_unit(2).disarms(), 1);

    // Default faults restore the unit, which shows that the silence came from the fault setting
    // and left no lasting state.
    rig.sim_unit(1).set_faults({});
    EXPECT_TRUE(rig.run(first->status_update()));
}

TEST_F(firing_rig_test, the_barrier_returns_once_everything_queued_has_arrived)
{
    for (std::uint8_t i = 0; i < 40; ++i) {
        // Addresses 100 to 139 belong to no simulated unit, so the barrier is tested on
        // transmission alone, without replies.
        rig.mux.txAsync(static_cast<std::uint16_t>(100 + i), COMMS_PACKET_TYPE_MASTER_OVERRIDES, {i, i, i}, false, 0, 1,
                        false);
    }
    ASSERT_TRUE(rig.barrier());
    const auto log = rig.frames();
    ASSERT_EQ(log.frames().size(), 40U);  // the barrier's own markers are left out
    // The last address is 100 + 39, so the final packet queued had arrived when the barrier
    // returned.
    EXPECT_EQ(log.frames().back().address, 139);
    ASSERT_TRUE(rig.barrier());
    // A second barrier sends markers again, and the count still stays at 40.
    EXPECT_EQ(rig.frames().frames().size(), 40U);
}

TEST_F(firing_rig_test, a_held_worker_delays_the_frames_then_sends_them_in_order)
{
    rig.path.hold();
    for (std::uint8_t i = 1; i <= 3; ++i) {
        rig.mux.txAsync(broadcast, COMMS_PACKET_TYPE_MASTER_OVERRIDES, {i, 0, 0}, false, 0, 1, false);
    }
    ASSERT_TRUE(rig.path.wait_until_held());
    const auto held_at = rig.clock.now();
    EXPECT_EQ(rig.sent.frames().size(), 1U);  // recorded on the worker, then held there
    rig.clock.advance(2s);
    // The first frame is already in rig.sent but has not arrived, even after two seconds on the
    // clock: rig.sent logs at the worker, rig.frames() on arrival.
    EXPECT_EQ(rig.frames().count(sim_fu_packet::master_overrides), 0U);
    rig.path.release();
    ASSERT_TRUE(rig.barrier());

    const auto sent = rig.frames().select(sim_fu_packet::master_overrides);
    ASSERT_EQ(sent.size(), 3U);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].overrides->logging, i + 1);
        // Frames are stamped on arrival. The clock stood still after the 2 s step, so all three
        // carry the same time, and the three frames give two gaps of zero.
        EXPECT_EQ(sent[i].at - held_at, 2s);
    }
    EXPECT_EQ(rig.frames().gaps(sim_fu_packet::master_overrides), (std::vector<std::chrono::nanoseconds>{0s, 0s}));
    EXPECT_EQ(rig.sim_unit(2).overrides_received().size(), 3U);
}

}  // namespace
}  // namespace Skorvan
