// The timecode interface unit end to end: model, both frame layers, its multiplexer and the
// serial port against a simulated unit on a pseudo-terminal, with the FSK and SMPTE fire clocks
// reading its snapshots through their source contracts.
#include "devices/terrowin.h"

#include "devices/interface_unit_password.h"
#include "firmware_test_images.h"
#include "support/manual_ui_dispatcher.h"
#include "support/terrowin_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stop_token>
#include <thread>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::terrowin;
using testing::announcement_counter;
using testing::byte_vector;
using testing::sim_faults;
using testing::sim_terrowin_status;
using testing::terrowin_rig;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// Snapshot time bases count in steps of 100 ns, so one millisecond is 10,000 of them.
constexpr std::int64_t ticks_per_ms = 10'000;

std::int64_t ticks_of(monotonic_time_source::time_point at)
{
    // The cast goes to a ten-millionth of a second and drops any finer remainder, which keeps the
    // comparison with a snapshot's time base in whole numbers.
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(at.time_since_epoch())
        .count();
}

// The worked example: FSK at 12.345 s running at rate 1, SMPTE at 30 frames per second.
sim_terrowin_status example_status()
{
    // Raw wire units throughout: tenths for volts and quality, thousandths for rates, milliseconds
    // for times. So 0x007B reads as 12.3 V, 0x3039 as 12.345 s, 0x03E8 as rate 1.0 and 975 as
    // quality 97.5.
    sim_terrowin_status s;
    s.header.serial = 0x00C0FFEE;
    s.header.firmware_version = 5;
    s.arm_lock = 1;
    s.supply_volts_present = 1;
    s.power_supply_state = 2;
    s.supply_volts_tenths = 0x007B;
    s.fsk.time_valid = 1;
    s.fsk.carrier_present = 1;
    s.fsk.time_ms = 0x00003039;
    s.fsk.rate_thousandths = 0x000003E8;
    s.fsk.quality_tenths = 975;
    s.fsk.ff_id = 0x0102;
    s.fsk.unit_ms = 5000;
    // Together with unit_ms this makes the time 20 ms old when the unit builds its reply; the time
    // base test relies on that difference.
    s.fsk.time_update_ms = 4980;
    s.smpte.valid = 1;
    s.smpte.time_ms = 3'600'000;
    s.smpte.rate_thousandths = 1000;
    s.smpte.quality_tenths = 1000;
    s.smpte.frame_rate_thousandths = 0x00007530;
    s.smpte.unit_ms = 5000;
    s.smpte.time_update_ms = 4980;
    return s;
}

// Fixture for the tests that run on the rig's manual clocks; the last two tests in the file build
// their own unit on the real clock instead.
class TerrowinTest : public ::testing::Test {
protected:
    // Replaces the simulated unit's status and polls it once; the poll's result.
    bool poll_with(const sim_terrowin_status& status)
    {
        rig.sim_unit().set_status(status);
        return rig.run(rig.unit->status_update());
    }

    // Counts the frames of one packet type the simulator has recorded on the unit interface. Tests
    // compare the count before and after a call to prove that something was, or was not, sent.
    std::size_t sent(std::uint8_t packet_type) const
    {
        return rig.sim.unit_frames(sim_interface::unit_comms, packet_type).size();
    }

    terrowin_rig rig;
};

TEST_F(TerrowinTest, AFreshUnitKnowsNothingYetButHandsOutZeroSnapshots)
{
    // All bits set stands for a serial number or firmware version not yet read, so that neither
    // can be taken for a real zero.
    EXPECT_EQ(rig.unit->serial_number(), 0xFFFFFFFFU);
    EXPECT_EQ(rig.unit->get_tiu_serial(), 0xFFFFFFFFU);
    EXPECT_EQ(rig.unit->firmware_version(), 0xFFFF);
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 0);
    EXPECT_FALSE(rig.unit->get_arm_lock_state());
    EXPECT_EQ(rig.unit->get_display_name(), "TERROWIN");
    EXPECT_EQ(rig.unit->log(), nullptr);

    rig.clock.advance(2s);  // carried forward at rate 0, the zero snapshots stay at 0
    for (const auto& s : {rig.unit->fsk_snapshot_get(), rig.unit->smpte_snapshot_get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->time_valid);
        EXPECT_FALSE(s->is_running);
        EXPECT_FALSE(s->carrier_present);
        EXPECT_EQ(s->quality, 0.0);
        EXPECT_EQ(s->time_interpolated, 0.0);
        // The time base remains that of construction, two seconds back: reading a snapshot carries
        // its time forward but does not move the base.
        EXPECT_EQ(s->local_timebase_ticks, ticks_of(rig.clock.now() - 2s));
    }
    // The SMPTE snapshot has its own derived type, and the FSK one must not be of that type, so
    // code holding the base pointer can tell them apart.
    EXPECT_NE(dynamic_cast<smpte_timecode_snapshot*>(rig.unit->get_smpte_snapshot().get()), nullptr);
    EXPECT_EQ(dynamic_cast<smpte_timecode_snapshot*>(rig.unit->get_fsk_snapshot().get()), nullptr);
}

TEST_F(TerrowinTest, EveryStatusFieldLandsInItsPlace)
{
    rig.link_up();
    // Nearly every field gets a different number, so two fields swapped in the decoder cannot both
    // pass.
    sim_terrowin_status s;
    s.header.serial = 0x11223344;
    s.header.firmware_version = 0x0203;
    s.arm_lock = 1;
    s.supply_volts_present = 1;
    s.power_supply_state = 3;
    // The volts are a signed 16-bit count of tenths: 0xFFF6 is -10, read as -1.0 V.
    s.supply_volts_tenths = 0xFFF6;
    // Values follow the struct's field order. Of the times, 109'000 ms becomes 109.0 s, while the
    // went-valid time of 111 is taken as it is and reads 111.0.
    s.fsk = {101, 102, 103, 104, 1, 105, 106, 0x0107, 0x0108, 1, 109'000, 110, 111, 112, 2000, 555, 113};
    // The rate 0xFFFFFE0C is -500 as a signed number and so reads -0.5; 29970 thousandths give
    // 29.97 frames per second. No check below expects 0xDEADBEEF, so it would stand out if it
    // landed in a neighbouring field.
    s.smpte = {201, 202, 203, 204, 1, 205'000, 206, 207, 208, 0xFFFFFE0C, 333, 209, 0xDEADBEEF, 29970, 1, 210, 211, 212};
    ASSERT_TRUE(poll_with(s));

    EXPECT_EQ(rig.unit->serial_number(), 0x11223344U);
    EXPECT_EQ(rig.unit->get_tiu_serial(), 0x11223344U);
    EXPECT_EQ(rig.unit->firmware_version(), 0x0203);
    EXPECT_TRUE(rig.unit->get_arm_lock_state());
    EXPECT_EQ(rig.unit->power_supply_state(), 3);
    EXPECT_DOUBLE_EQ(rig.unit->power_supply_volts(), -1.0);
    // A good exchange sets 1. A failed one sets -1, and a unit that has not been polled reads 0.
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 1);

    const auto fsk = rig.unit->get_fsk_snapshot();
    EXPECT_EQ(fsk->tiu_serial, 0x11223344U);
    EXPECT_EQ(fsk->uart_framing_errors, 101U);
    EXPECT_EQ(fsk->uart_bytes, 102U);
    EXPECT_EQ(fsk->carrier_changes, 103U);
    EXPECT_EQ(fsk->last_carrier_change_ms, 104U);
    EXPECT_TRUE(fsk->carrier_present);
    EXPECT_EQ(fsk->good_total, 105U);
    EXPECT_EQ(fsk->updates_total, 106U);
    EXPECT_EQ(fsk->ff_id, 0x0107);
    EXPECT_EQ(fsk->flags, 0x0108);
    EXPECT_TRUE(fsk->time_valid);
    EXPECT_TRUE(fsk->is_running);
    EXPECT_DOUBLE_EQ(fsk->time, 109.0);
    EXPECT_EQ(fsk->went_valid_time_ms, 110U);
    EXPECT_DOUBLE_EQ(fsk->went_valid_time, 111.0);
    EXPECT_EQ(fsk->time_update_ms, 112U);
    EXPECT_DOUBLE_EQ(fsk->rate, 2.0);
    EXPECT_DOUBLE_EQ(fsk->quality, 55.5);
    EXPECT_EQ(fsk->unit_ms, 113U);
    // The FSK block brings no frame rate; its snapshot reports a fixed 1000, one frame per
    // millisecond.
    EXPECT_DOUBLE_EQ(fsk->frame_rate, 1000.0);
    // These three have no counterpart in the FSK block and must stay at their zero defaults rather
    // than pick up SMPTE values.
    EXPECT_EQ(fsk->uart_parity_errors, 0U);
    EXPECT_EQ(fsk->time_errors, 0U);
    EXPECT_FALSE(fsk->drop_frame);

    const auto smpte = rig.unit->get_smpte_snapshot();
    ASSERT_NE(dynamic_cast<smpte_timecode_snapshot*>(smpte.get()), nullptr);
    EXPECT_EQ(smpte->tiu_serial, 0x11223344U);
    EXPECT_EQ(smpte->uart_framing_errors, 201U);
    EXPECT_EQ(smpte->uart_parity_errors, 202U);
    EXPECT_EQ(smpte->good_total, 203U);
    EXPECT_EQ(smpte->updates_total, 204U);
    EXPECT_TRUE(smpte->time_valid);
    // The SMPTE block has a single valid byte, which feeds both the valid flag and the carrier
    // flag; FSK sends the two separately.
    EXPECT_TRUE(smpte->carrier_present);
    EXPECT_TRUE(smpte->is_running);
    EXPECT_DOUBLE_EQ(smpte->time, 205.0);
    EXPECT_EQ(smpte->went_valid_time_ms, 206U);
    EXPECT_DOUBLE_EQ(smpte->went_valid_time, 207.0);
    EXPECT_EQ(smpte->time_update_ms, 208U);
    EXPECT_DOUBLE_EQ(smpte->rate, -0.5);
    EXPECT_DOUBLE_EQ(smpte->quality, 33.3);
    EXPECT_EQ(smpte->unit_ms, 209U);
    EXPECT_DOUBLE_EQ(smpte->frame_rate, 29.97);
    EXPECT_TRUE(smpte->drop_frame);
    EXPECT_EQ(smpte->carrier_changes, 210U);
    EXPECT_EQ(smpte->last_carrier_change_ms, 211U);
    EXPECT_EQ(smpte->time_errors, 212U);
    // Here the gap is on the SMPTE side: these last three are sent for FSK only, where they were
    // 102, 0x0107 and 0x0108.
    EXPECT_EQ(smpte->uart_bytes, 0U);
    EXPECT_EQ(smpte->ff_id, 0);
    EXPECT_EQ(smpte->flags, 0);
}

// One row of raw values to put on the wire, up to supply_tenths, followed by the readings the
// model must give for them.
struct wire_case {
    const char* name;
    std::uint32_t fsk_time_ms;
    std::uint32_t fsk_rate;
    std::uint32_t smpte_frame_rate;
    std::uint8_t fsk_carrier_byte;
    std::uint8_t smpte_valid_byte;
    // When this is 0 the state and volts beside it must be ignored: the last row sends state 7 and
    // 123 tenths, yet expects 0 and 0.0.
    std::uint8_t supply_present;
    std::uint8_t supply_state;
    std::uint16_t supply_tenths;
    double time;
    double rate;
    double frame_rate;
    double supply_volts;
    // Kept apart from supply_state because the two differ when no supply reading is present.
    std::uint8_t state_read;
};

// Worked vectors of the status layout; 00 00 5D A8 is 23976 thousandths (24.0 would be 00 00 5D C0).
constexpr wire_case wire_cases[] = {
    {"rate +1, 30 fps", 0x00003039, 0x000003E8, 0x00007530, 1, 1, 1, 2, 0x007B, 12.345, 1.0, 30.0, 12.3, 2},
    {"rate -1, 23.976 fps", 0x00003039, 0xFFFFFC18, 0x00005DA8, 0, 0, 1, 4, 0xFFF6, 12.345, -1.0, 23.976, -1.0, 4},
    {"24 fps, no supply volts", 0, 0x000003E8, 0x00005DC0, 1, 0, 0, 7, 0x007B, 0.0, 1.0, 24.0, 0.0, 0},
};

TEST_F(TerrowinTest, WireVectorsReadAsTheUnitMeansThem)
{
    rig.link_up();
    for (const auto& c : wire_cases) {
        SCOPED_TRACE(c.name);
        // Starts from the full example in each round, so nothing set for one row leaks into the
        // next.
        auto s = example_status();
        s.fsk.time_ms = c.fsk_time_ms;
        s.fsk.rate_thousandths = c.fsk_rate;
        s.fsk.time_valid = 1;  // valid time without carrier: the carrier flag is byte 42 alone
        s.fsk.carrier_present = c.fsk_carrier_byte;
        s.smpte.frame_rate_thousandths = c.smpte_frame_rate;
        s.smpte.valid = c.smpte_valid_byte;
        s.supply_volts_present = c.supply_present;
        s.power_supply_state = c.supply_state;
        s.supply_volts_tenths = c.supply_tenths;
        ASSERT_TRUE(poll_with(s));

        const auto fsk = rig.unit->get_fsk_snapshot();
        EXPECT_DOUBLE_EQ(fsk->time, c.time);
        EXPECT_DOUBLE_EQ(fsk->rate, c.rate);
        EXPECT_DOUBLE_EQ(fsk->frame_rate, 1000.0);
        // The second row sends carrier 0 with valid time 1, which fails if the carrier flag is
        // worked out from the valid flag.
        EXPECT_EQ(fsk->carrier_present, c.fsk_carrier_byte != 0);
        const auto smpte = rig.unit->get_smpte_snapshot();
        EXPECT_DOUBLE_EQ(smpte->frame_rate, c.frame_rate);
        EXPECT_EQ(smpte->time_valid, c.smpte_valid_byte != 0);
        EXPECT_EQ(smpte->carrier_present, c.smpte_valid_byte != 0);
        EXPECT_DOUBLE_EQ(rig.unit->power_supply_volts(), c.supply_volts);
        EXPECT_EQ(rig.unit->power_supply_state(), c.state_read);
    }
}

// The running flag latches: it is set by the first valid time of a decoder and survives later
// replies without one. That lets a reader tell a lost signal from one that never came.
TEST_F(TerrowinTest, RunningStaysOnOnceEachDecoderHadValidTime)
{
    rig.link_up();
    auto s = example_status();
    s.fsk.time_valid = 0;
    s.smpte.valid = 0;
    ASSERT_TRUE(poll_with(s));
    EXPECT_FALSE(rig.unit->get_fsk_snapshot()->is_running);
    EXPECT_FALSE(rig.unit->get_smpte_snapshot()->is_running);

    s.fsk.time_valid = 1;
    ASSERT_TRUE(poll_with(s));
    EXPECT_TRUE(rig.unit->get_fsk_snapshot()->is_running);
    EXPECT_FALSE(rig.unit->get_smpte_snapshot()->is_running);  // each decoder keeps its own history

    s.fsk.time_valid = 0;
    // Two invalid replies in a row: a flag that merely looked back at the previous snapshot would
    // survive the first and fall with the second.
    ASSERT_TRUE(poll_with(s));
    ASSERT_TRUE(poll_with(s));
    const auto fsk = rig.unit->get_fsk_snapshot();
    EXPECT_FALSE(fsk->time_valid);
    EXPECT_TRUE(fsk->is_running);
}

TEST_F(TerrowinTest, LinkDelayAndTimeBaseAreTakenWhenTheReplyArrives)
{
    rig.link_up();
    // The reply leaves the unit 100 ms after the request was sent: 50 ms each way.
    rig.sim_unit().on(sim_packet::status_get, [this](const testing::sim_frames::unit_frame&) {
        // Time on the manual clock passes while the unit holds the request, so the model sees a
        // round trip of exactly 100 ms and takes half of it as the delay.
        rig.clock.advance(100ms);
        return example_status().encode();  // unit_ms 5000, time_update_ms 4980
    });
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    // The manual clock has not moved since the reply came in, so this is still its arrival time.
    const auto arrived = rig.clock.now();

    for (const auto& s : {rig.unit->get_fsk_snapshot(), rig.unit->get_smpte_snapshot()}) {
        EXPECT_EQ(s->comms_delay, 50U);
        // (50 - 4980 + 5000) ms before the reply arrived, the unit's time was the reported time.
        EXPECT_EQ(s->local_timebase_ticks, ticks_of(arrived) - 70 * ticks_per_ms);
    }
    // At rate 1 the reported 12.345 s has aged by the 20 ms inside the unit and the 50 ms on the
    // way back, 70 ms in all.
    EXPECT_NEAR(rig.unit->get_fsk_snapshot()->time_interpolated, 12.345 + 0.070, 1e-9);
    rig.clock.advance(1s);
    EXPECT_NEAR(rig.unit->get_fsk_snapshot()->time_interpolated, 12.345 + 1.070, 1e-9);
}

TEST_F(TerrowinTest, TheRequestCarriesTheLocalDateAndTimeInMilliseconds)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    rig.link_up();
    // The request carries local time, so the zone is pinned to UTC first; otherwise the expected
    // bytes would depend on the machine running the test.
    rig.wall.set(wall_time_source::time_point(1000ms));  // 1970-01-01 00:00:01 local time
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    const auto requests = rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::status_get);
    // (62,135,596,800,000 ms from 0001-01-01 to 1970 + 1,000) mod 2^32 = 0x122CDBE8.
    EXPECT_EQ(requests.back().second.payload, (byte_vector{0x12, 0x2C, 0xDB, 0xE8}));
    // Status requests go to the interface unit's own address, not to that of a firing unit.
    EXPECT_EQ(requests.back().second.address, testing::sim_address::tiu);
}

TEST_F(TerrowinTest, AShortReplyChangesNothingAndReportsFailure)
{
    rig.link_up();
    ASSERT_TRUE(poll_with(example_status()));
    // Kept for comparison: the failed poll must leave the time base as well as the time untouched.
    const auto fsk_before = rig.unit->get_fsk_snapshot();
    const auto smpte_before = rig.unit->get_smpte_snapshot();

    auto changed = example_status();
    changed.header.serial = 0x0BADF00D;
    changed.header.firmware_version = 9;
    changed.arm_lock = 0;
    changed.fsk.time_ms = 99'000;
    auto faults = rig.sim.faults();
    // One byte under the full length is the tightest case: every field but the end of the last
    // would still be readable, and the reply must be refused as a whole all the same.
    faults.short_status = terrowin::status_length - 1;
    rig.sim.set_faults(faults);
    // Created after the good poll, so its announcements are not counted and zero below means the
    // short reply announced nothing.
    announcement_counter announced(*rig.unit);
    EXPECT_FALSE(poll_with(changed));

    // The indicator is the one thing a short reply does change, because it reports on the exchange
    // and not on the unit.
    EXPECT_EQ(rig.unit->comms_activity_indicator(), -1);
    EXPECT_EQ(rig.unit->serial_number(), 0x00C0FFEEU);
    EXPECT_EQ(rig.unit->get_tiu_serial(), 0x00C0FFEEU);
    EXPECT_EQ(rig.unit->firmware_version(), 5);
    EXPECT_TRUE(rig.unit->get_arm_lock_state());
    EXPECT_EQ(announced.count("fsk_snapshot"), 0);
    EXPECT_EQ(announced.count("smpte_snapshot"), 0);
    EXPECT_EQ(announced.count("serial_number"), 0);
    EXPECT_EQ(rig.unit->get_fsk_snapshot()->local_timebase_ticks, fsk_before->local_timebase_ticks);
    EXPECT_EQ(rig.unit->get_fsk_snapshot()->time, fsk_before->time);
    EXPECT_EQ(rig.unit->get_smpte_snapshot()->local_timebase_ticks, smpte_before->local_timebase_ticks);

    faults.short_status.reset();
    rig.sim.set_faults(faults);
    EXPECT_TRUE(poll_with(changed));  // a whole reply is taken again
    EXPECT_EQ(rig.unit->serial_number(), 0x0BADF00DU);
}

TEST_F(TerrowinTest, SnapshotsReachBothClocksThroughTheirSourceContracts)
{
    rig.link_up();
    rig.sim_unit().set_status(example_status());
    // Same id as in example_status, so the clock is set to the source this unit reports.
    rig.fsk_clock.set_ff_id(0x0102);
    // Has to exist before the poll, or a quick reply could be announced unheard and the waits
    // below would run out.
    announcement_counter announced(*rig.unit);

    rig.fsk_clock.poll_once();  // the clock's poll starts the request and returns at once
    ASSERT_TRUE(announced.wait_for("fsk_snapshot", 1));
    ASSERT_TRUE(announced.wait_for("smpte_snapshot", 1));

    const auto fsk = rig.fsk_clock.timecode_snapshot_get();
    ASSERT_NE(fsk, nullptr);
    // Both clocks are served by the one request the FSK clock started, as one status reply carries
    // both blocks.
    EXPECT_EQ(fsk->tiu_serial, 0x00C0FFEEU);
    EXPECT_DOUBLE_EQ(fsk->time, 12.345);
    EXPECT_DOUBLE_EQ(fsk->rate, 1.0);
    EXPECT_DOUBLE_EQ(fsk->frame_rate, 1000.0);
    EXPECT_DOUBLE_EQ(fsk->quality, 97.5);
    const auto smpte = rig.smpte_clock.timecode_snapshot_get();
    ASSERT_NE(smpte, nullptr);
    EXPECT_NE(dynamic_cast<smpte_timecode_snapshot*>(smpte.get()), nullptr);
    EXPECT_DOUBLE_EQ(smpte->frame_rate, 30.0);
    EXPECT_DOUBLE_EQ(smpte->time, 3600.0);

    // The clocks read copies carried forward on the shared manual time.
    const double fsk_then = fsk->time_interpolated;
    rig.clock.advance(2s);
    // Two seconds at rate 1 add 2.0 to the time carried forward, with no new reply in between.
    EXPECT_NEAR(rig.fsk_clock.timecode_snapshot_get()->time_interpolated, fsk_then + 2.0, 1e-9);
    EXPECT_NEAR(rig.smpte_clock.timecode_snapshot_get()->time_interpolated, smpte->time_interpolated + 2.0, 1e-9);

    // A reply running backwards reaches the FSK clock as such.
    auto backwards = example_status();
    backwards.fsk.rate_thousandths = 0xFFFFFC18;
    // Without this the next poll could join a request that was answered with the old status, and
    // the backwards rate would not arrive.
    rig.run(rig.unit->status_update());  // the first poll's request has ended once this returns
    rig.sim_unit().set_status(backwards);
    // Taken once the earlier request is over, so one more announcement can only come from the new
    // status.
    const int stored = announced.count("fsk_snapshot");
    // The SMPTE clock asks this time, and the FSK clock must still get its new snapshot.
    rig.smpte_clock.poll_once();
    ASSERT_TRUE(announced.wait_for("fsk_snapshot", stored + 1));
    EXPECT_DOUBLE_EQ(rig.fsk_clock.timecode_snapshot_get()->rate, -1.0);
}

TEST_F(TerrowinTest, ASilentUnitKeepsOneStatusRequestInFlight)
{
    rig.link_up();
    auto faults = rig.sim.faults();
    faults.drop_first_requests = 1'000'000;  // nothing is answered from now on
    rig.sim.set_faults(faults);
    const std::size_t before = rig.status_requests();

    rig.fsk_clock.poll_once();
    // The request has to be on its way before the loop starts, so that the polls find it in
    // flight.
    ASSERT_TRUE(rig.wait_for_status_requests(before + 1));

    // Eight polls a second against a 500 ms time-out: every poll meanwhile rides on the request
    // already out, and the page's own poll shares its answer.
    for (int i = 0; i < 40; ++i) {
        // Forty rounds of two polls make 80 calls, and none of them may add to the count of status
        // requests.
        rig.fsk_clock.poll_once();
        rig.smpte_clock.poll_once();
    }
    auto page_poll = rig.unit->status_update();
    EXPECT_FALSE(page_poll.ready());
    // Queued behind whatever status requests the polls left in the multiplexer.
    auto calibration = rig.unit->calibration_get();

    // Ends the shared request by time-out. The page's poll then reports failure although it did
    // not send the request itself.
    rig.time_out(page_poll);
    EXPECT_FALSE(page_poll.wait());
    EXPECT_EQ(rig.unit->comms_activity_indicator(), -1);
    rig.time_out(calibration);
    EXPECT_FALSE(calibration.wait().has_value());

    // The calibration request's three attempts went out after the one status request: no other
    // status request was waiting in the multiplexer ahead of it.
    ASSERT_TRUE(rig.wait_for_requests(sim_packet::calibration_get, 3));
    EXPECT_EQ(rig.status_requests(), before + 1) << "only the first poll reached the unit";

    // Once that request has failed, the next poll asks again.
    rig.smpte_clock.poll_once();
    ASSERT_TRUE(rig.wait_for_status_requests(before + 2));
    auto next = rig.unit->status_update();  // joins the poll's request
    rig.time_out(next);
    // The joined call got its result from the poll's request, so the count rises by one and not by
    // two.
    EXPECT_EQ(rig.status_requests(), before + 2);
}

TEST_F(TerrowinTest, RepliesOnAnotherInterfaceAreDropped)
{
    rig.link_up();
    auto faults = rig.sim.faults();
    // Keeps the simulated unit from answering by itself; the replies in this test are made by
    // hand.
    faults.drop_first_requests = 1'000'000;
    rig.sim.set_faults(faults);
    const std::size_t before = rig.status_requests();
    auto pending = rig.unit->status_update();
    ASSERT_TRUE(rig.wait_for_status_requests(before + 1));
    // Type, address and id are copied from the real request, so the interface is the only thing
    // that can make the model drop the reply.
    const auto request = rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::status_get).back().second;
    testing::sim_frames::unit_frame reply{true, request.packet_type, request.address, request.id,
                                          example_status().encode()};

    rig.sim.send_unit_frame(sim_interface::wireless, reply);
    rig.sim.send_unit_frame(0x0003, reply);
    // Two replies that match in all but the interface leave the request open for 200 ms; had
    // either been accepted, it would have finished.
    EXPECT_FALSE(rig.finishes(pending, 200ms));
    // The very same frame on the right interface completes the request, which shows that the frame
    // itself was good.
    rig.sim.send_unit_frame(sim_interface::unit_comms, reply);
    EXPECT_TRUE(rig.run(pending));
    EXPECT_EQ(rig.unit->serial_number(), 0x00C0FFEEU);
}

struct password_case {
    const char* name;
    std::uint16_t firmware;
    std::int32_t password_code;
    std::int32_t arm_unlock_code;
    // Frames expected on the wire for each of the two commands; 0 means the model refused without
    // asking the unit.
    std::size_t sent;
};

constexpr password_case password_cases[] = {
    {"firmware 3 is refused before sending", 3, interface_unit_password::firmware_too_old,
     interface_unit_password::firmware_too_old, 0},
    {"firmware 4 is sent", 4, interface_unit_password::accepted, interface_unit_password::accepted, 1},
};

TEST_F(TerrowinTest, PasswordAndArmUnlockNeedFirmwareFour)
{
    rig.link_up();
    for (const auto& c : password_cases) {
        SCOPED_TRACE(c.name);
        auto s = example_status();
        s.header.firmware_version = c.firmware;
        // The model judges by the firmware version from its last status, so the version has to be
        // polled in before the commands are tried.
        ASSERT_TRUE(poll_with(s));
        const std::size_t passwords_before = sent(sim_packet::password_set);
        const std::size_t unlocks_before = sent(sim_packet::arm_unlock_set);

        EXPECT_EQ(rig.run(rig.unit->password_set(rig.sim_unit().password(), "Abcd1234")), c.password_code);
        // The password is read from the simulated unit again because the call above has changed it
        // when the firmware is 4.
        EXPECT_EQ(rig.run(rig.unit->arm_unlock_set(rig.sim_unit().password(), ARM_UNLOCKED_UNLOCKED_RUNTIME)),
                  c.arm_unlock_code);
        EXPECT_EQ(sent(sim_packet::password_set) - passwords_before, c.sent);
        EXPECT_EQ(sent(sim_packet::arm_unlock_set) - unlocks_before, c.sent);
    }
    EXPECT_EQ(rig.sim_unit().password(), "Abcd1234");
    // The firmware is 4 from the last row, so this one does reach the unit. Its refusal has a code
    // of its own and counts as a failed exchange in the indicator.
    EXPECT_EQ(rig.run(rig.unit->password_set("Wrong123", "Other123")), interface_unit_password::refused_by_unit);
    EXPECT_EQ(rig.unit->comms_activity_indicator(), -1);
    // The length of the existing password is checked first, so this gets a different code from a
    // wrong password of valid length.
    EXPECT_EQ(rig.run(rig.unit->password_set("abc", "Other123")), interface_unit_password::existing_length_invalid);
}

TEST_F(TerrowinTest, CalibrationTravelsAsSixBytes)
{
    rig.link_up();
    ASSERT_TRUE(rig.run(rig.unit->calibration_set(terrowin_calibration_data{0x01020304, -0.5})));
    // Four bytes of serial number, then the adjustment in signed tenths of a volt: -0.5 becomes
    // -5, which is 0xFFFB.
    EXPECT_EQ(rig.sim_unit().calibration(), (byte_vector{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFB}));

    // The way back: 0x04D2 is 1234 and 0x7B is 123 tenths, or 12.3 V.
    rig.sim_unit().set_calibration({0x00, 0x00, 0x04, 0xD2, 0x00, 0x7B});
    const auto record = rig.run(rig.unit->calibration_get());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->serial_number, 1234U);
    EXPECT_DOUBLE_EQ(record->supply_volts_adjustment, 12.3);

    // One byte short, the record is refused and no half-read value is returned.
    rig.sim_unit().set_calibration({0x00, 0x00, 0x04, 0xD2, 0x00});
    EXPECT_FALSE(rig.run(rig.unit->calibration_get()).has_value());
}

// Keeps every status it is told, in order. The calls may come from a pool thread while the test
// reads, hence the lock on both sides.
class recording_log_handler final : public unit_log_retrieve_event_handler {
public:
    void retrieve_update(std::int32_t status) override
    {
        const std::lock_guard lock(mutex);
        statuses.push_back(status);
    }
    // Returns a copy made under the lock, so the caller can look through it while more statuses
    // arrive.
    std::vector<std::int32_t> seen() const
    {
        const std::lock_guard lock(mutex);
        return statuses;
    }

private:
    mutable std::mutex mutex;  // guards statuses
    std::vector<std::int32_t> statuses;
};

// The same scheme for firmware updates; it keeps the stages and leaves out the number and text
// that come with them.
class recording_reprogram_handler final : public reprogram_events {
public:
    void stage_update(reprogram_stages stage, std::int32_t, const std::string&) override
    {
        const std::lock_guard lock(mutex);
        stages.push_back(stage);
    }
    std::vector<reprogram_stages> seen() const
    {
        const std::lock_guard lock(mutex);
        return stages;
    }

private:
    mutable std::mutex mutex;  // guards stages
    std::vector<reprogram_stages> stages;
};

TEST_F(TerrowinTest, TheLogIsReadFromTheUnitsOwnRegionAfterTheFirstStatus)
{
    recording_log_handler early;
    rig.run(rig.unit->retrieve_log(early));
    // Exactly one call: with no status yet there is no log to read, and the handler must still
    // hear an end or its page would wait on.
    EXPECT_EQ(early.seen(), std::vector<std::int32_t>{unit_log::retrieve_status_no_answer});
    EXPECT_FALSE(rig.run(rig.unit->clear_log()));
    // Both calls above were turned down inside the model, without a read going out.
    EXPECT_EQ(sent(sim_packet::eeprom_external_read), 0U);

    rig.link_up();  // the first good status creates the log with that reply's serial number
    ASSERT_TRUE(poll_with(example_status()));
    const auto log = rig.unit->log();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->unit_type(), comms_constants::COMMS_UNIT_TYPE_TERROWIN);
    EXPECT_EQ(log->unit_display_name(), "TERROWIN");
    // This is not the 0x00C0FFEE polled just above. The log was created by an earlier reply during
    // link-up and keeps the serial number it got then.
    EXPECT_EQ(log->unit_serial_number(), 0x00054321U);

    // The simulated unit does not serve its external memory: the retrieval ends without an answer.
    recording_log_handler later;
    auto retrieval = rig.unit->retrieve_log(later);
    rig.time_out(retrieval);
    ASSERT_FALSE(later.seen().empty());
    EXPECT_EQ(later.seen().back(), unit_log::retrieve_status_no_answer);
    EXPECT_FALSE(rig.unit->log_retrieval_running());
    // Proves that the failure came from an unanswered read, unlike the early attempt, which sent
    // none.
    ASSERT_TRUE(rig.wait_for_requests(sim_packet::eeprom_external_read, 1));
    const auto reads = rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::eeprom_external_read);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().second.address, testing::sim_address::tiu);
    // The first four payload bytes are the address, high byte first, so the log region starts at
    // 0x0002C000.
    EXPECT_EQ(byte_vector(reads.front().second.payload.begin(), reads.front().second.payload.begin() + 4),
              (byte_vector{0x00, 0x02, 0xC0, 0x00}));

}

TEST_F(TerrowinTest, FirmwareUpdatesAreCheckedForThisModelAndRunOneAtATime)
{
    namespace fw = testing::firmware;
    rig.link_up();
    ASSERT_TRUE(poll_with(example_status()));  // firmware version 5
    const auto tiu_type = static_cast<std::uint8_t>(comms_constants::COMMS_UNIT_TYPE_TERROWIN);
    const auto ciu_type = static_cast<std::uint8_t>(comms_constants::COMMS_UNIT_TYPE_BRANNOCK);
    // The image has to be for this unit type and newer than the running version 5: 6 passes, while
    // an equal 5 is refused as not newer.
    EXPECT_EQ(rig.unit->firmware_validate_image(fw::image(tiu_type, 6)), reprogram::image_accepted);
    EXPECT_EQ(rig.unit->firmware_validate_image(fw::image(ciu_type, 6)), reprogram::image_wrong_model);
    EXPECT_EQ(rig.unit->firmware_validate_image(fw::image(tiu_type, 5)), reprogram::image_not_newer);

    auto faults = rig.sim.faults();
    faults.drop_first_requests = 1'000'000;  // the update waits for its first write to be answered
    rig.sim.set_faults(faults);
    const auto image = fw::image(tiu_type, 6);
    recording_reprogram_handler first;
    ASSERT_TRUE(rig.unit->firmware_reprogram(first, image));
    // The first update is now stuck on its unanswered write, which guarantees that it is still
    // running when the second is tried.
    ASSERT_TRUE(rig.wait_for_requests(sim_packet::eeprom_external_write, 1));
    EXPECT_EQ(rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::eeprom_external_write).front().second.address,
              testing::sim_address::tiu);
    recording_reprogram_handler second;
    EXPECT_FALSE(rig.unit->firmware_reprogram(second, image)) << "one update at a time";
    // A refused update makes no call to its handler; the false result is all the caller gets.
    EXPECT_TRUE(second.seen().empty());

    rig.unit->firmware_reprogram_cancel();
    // Read straight after the cancel with no wait, so the closing stage must have been delivered
    // by the time cancel returns.
    ASSERT_FALSE(first.seen().empty());
    EXPECT_EQ(first.seen().back(), REPROGRAM_STAGE_DONE);
    // Cancelling frees the slot, and the handler refused before is accepted now.
    ASSERT_TRUE(rig.unit->firmware_reprogram(second, image));
    // Destroy ends the running update, and its page, let go first, does not hear the end.
    rig.unit->destroy();
    const auto seen = second.seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), REPROGRAM_STAGE_DONE), 0);
    // After destroy no update can be started, even though none is running.
    EXPECT_FALSE(rig.unit->firmware_reprogram(second, image));
}

TEST_F(TerrowinTest, DestroyLeavesBothClocksAndEndsARequestInFlight)
{
    rig.link_up();
    ASSERT_TRUE(poll_with(example_status()));
    auto faults = rig.sim.faults();
    // The request reaches the unit but its reply is kept back, so it is certainly still open when
    // destroy is called.
    faults.hold_replies = true;
    rig.sim.set_faults(faults);
    auto pending = rig.unit->status_update();

    rig.unit->destroy();
    EXPECT_TRUE(rig.finishes(pending, 5s)) << "a request waiting for its reply ends with destroy";
    EXPECT_FALSE(pending.wait());
    // A call after destroy must come back with a failure instead of waiting for a port that is
    // gone.
    EXPECT_FALSE(rig.run(rig.unit->status_update()));
    // Frees the unit while both clocks live on, so a clock that still held it would now call into
    // freed memory.
    rig.unit.reset();

    // Freed units must not be reached: under the address sanitizer any call would fail here.
    rig.fsk_clock.poll_once();
    rig.smpte_clock.poll_once();
    (void)rig.fsk_clock.timecode_snapshot_get();
    (void)rig.smpte_clock.timecode_snapshot_get();
    // The replies kept back since before destroy are let out only now, to a port whose unit no
    // longer exists.
    rig.sim.release_held_replies();
}

// The page reads the header properties on its own thread while replies land on the pool.
TEST_F(TerrowinTest, HeaderPropertiesCanBeReadWhileRepliesArrive)
{
    rig.link_up();
    // If an assertion below returns early, the jthread's destructor asks for the stop and joins,
    // and the rig outlives it as part of the fixture.
    std::jthread page([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            (void)rig.unit->serial_number();
            (void)rig.unit->firmware_version();
            (void)rig.unit->comms_activity_indicator();
        }
    });
    auto status = example_status();
    for (std::uint32_t serial = 1; serial <= 4; ++serial) {
        status.header.serial = serial;
        // Serial number and version change together in every round, so a value left over from the
        // previous reply fails the checks.
        status.header.firmware_version = static_cast<std::uint16_t>(serial);
        ASSERT_TRUE(poll_with(status));
        EXPECT_EQ(rig.unit->serial_number(), serial);
        EXPECT_EQ(rig.unit->get_tiu_serial(), serial);
        EXPECT_EQ(rig.unit->firmware_version(), serial);
        EXPECT_EQ(rig.unit->comms_activity_indicator(), 1);
    }
    page.request_stop();
    page.join();
}

// The application's arrangement: both clocks poll on their own threads every 250 ms while the
// page polls and reads from another, all on the real clock.
TEST(TerrowinPollers, BothPollersAndThePageShareTheUnitSafely)
{
    debug_log log;
    fsk_timecode_mux fsk_clock(log);
    smpte_timecode_mux smpte_clock(log);
    testing::unit_simulator sim(std::make_unique<testing::simulated_terrowin>());
    sim.interface_unit_as<testing::simulated_terrowin>().set_status(example_status());
    fsk_clock.set_ff_id(0x0102);
    {
        // The inner scope ends the unit before the clocks and the simulator it refers to; they are
        // declared outside so that they outlive it.
        terrowin unit(log, serial_port_device_info{sim.port_path(), "Skorvan TIU", true}, fsk_clock, smpte_clock);
        announcement_counter announced(unit);
        // The test has not polled yet, so these three snapshots can only come from the clocks' own
        // threads.
        ASSERT_TRUE(announced.wait_for("fsk_snapshot", 3, 10s));
        for (int i = 0; i < 3; ++i) {
            (void)unit.status_update();
            EXPECT_EQ(unit.get_tiu_serial(), 0x00C0FFEEU);
            const auto seen = fsk_clock.timecode_snapshot_get();
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(seen->tiu_serial, 0x00C0FFEEU);
            EXPECT_DOUBLE_EQ(smpte_clock.timecode_snapshot_get()->frame_rate, 30.0);
        }
        unit.destroy();
    }
    // The clocks are stopped after the unit has left them, so their pollers are still running
    // while it is destroyed.
    fsk_clock.shutdown();
    smpte_clock.shutdown();
}

// Lists holding the unit relay its changes on the UI thread only: given a dispatcher, the unit
// announces nothing on the pool, and nothing once it is gone.
TEST(TerrowinAnnouncements, GoThroughTheDispatcherAndStopWithTheUnit)
{
    debug_log log;
    fsk_timecode_mux fsk_clock(log);
    smpte_timecode_mux smpte_clock(log);
    testing::manual_wait_clock ui_clock;
    // Posted work stays queued here until run_until_idle, which lets the test look at the state
    // before and after the UI thread's turn.
    testing::manual_ui_dispatcher ui(ui_clock);
    testing::unit_simulator sim(std::make_unique<testing::simulated_terrowin>());
    sim.interface_unit_as<testing::simulated_terrowin>().set_status(example_status());
    auto unit = std::make_unique<terrowin>(log, serial_port_device_info{sim.port_path(), "Skorvan TIU", true},
                                           fsk_clock, smpte_clock, waitable_time_source::system(),
                                           wall_time_source::system(), &ui);
    announcement_counter announced(*unit);

    // Requests made before the port is open and reading time out; the real clock bounds this.
    bool answered = false;
    for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
        answered = unit->status_update().wait();
    }
    ASSERT_TRUE(answered) << "the unit never opened its port";
    // The reply is in, but the queue has not been run: a count above zero would mean an
    // announcement made directly on the pool.
    EXPECT_EQ(announced.count("serial_number"), 0) << "announced off the UI thread";
    EXPECT_EQ(announced.count("fsk_snapshot"), 0);
    ui.run_until_idle();
    // The serial number changed once, from unknown to the reported one. Snapshots are counted with
    // at least 1, because the clocks poll as well and may have brought in more.
    EXPECT_EQ(announced.count("serial_number"), 1);
    EXPECT_EQ(announced.count("arm_lock_state"), 1);
    EXPECT_GE(announced.count("fsk_snapshot"), 1);
    EXPECT_GE(announced.count("smpte_snapshot"), 1);

    auto next = example_status();
    // A new serial number gives the reply something to announce; with the old one the last check
    // would pass for the wrong reason.
    next.header.serial = 7;
    sim.interface_unit_as<testing::simulated_terrowin>().set_status(next);
    ASSERT_TRUE(unit->status_update().wait());
    // The order matters: the unit goes while its announcements are still queued, and only then is
    // the queue run.
    unit.reset();
    ui.run_until_idle();  // what the last reply posted finds the unit gone
    EXPECT_EQ(announced.count("serial_number"), 1);
    fsk_clock.shutdown();
    smpte_clock.shutdown();
}

}  // namespace
}  // namespace Skorvan
