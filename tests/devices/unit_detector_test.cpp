// The firing-unit address scan through the shared multiplexer, a control interface unit and the
// simulator's radio relay.
#include "devices/unit_detector.h"

#include "support/brannock_rig.h"
#include "support/unit_simulator/simulated_firing_unit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::brannock_rig;
using testing::simulated_firing_unit;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// Keeps what the scan reports, in the order it is reported, so that a test can compare whole
// sequences afterwards.
class recording_scan final : public unit_detected_interface {
public:
    void new_unit_detected(const comms_constants::comms_status& status) override { found.push_back(status); }
    void current_unit_scanning(std::uint16_t unit_address) override
    {
        // The address is stored before the hook runs, so an address whose hook throws or asks for
        // a stop still appears in scanning.
        scanning.push_back(unit_address);
        if (on_scanning) {
            on_scanning(unit_address);
        }
    }
    std::vector<comms_constants::comms_status> found;
    std::vector<std::uint16_t> scanning;
    // Empty unless a test sets it; it lets a test act from inside the scan's own callback.
    std::function<void(std::uint16_t)> on_scanning;
};

class UnitDetectorTest : public ::testing::Test {
protected:
    // Addresses 5 and 7 get a unit each, with serials 5005 and 7007 and versions 4 and 9. Address
    // 3 is left without one, so it can serve as the silent address.
    UnitDetectorTest()
    {
        rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit>(5, testing::sim_quellix, 5005, 4));
        rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit>(7, testing::sim_vantor, 7007, 9));
        rig.link_up();
    }

    // A default stop token has no stop state, so a scan started without one cannot be cancelled.
    // The scan is given rig.ui, and a test with addresses to probe has to run that loop until the
    // completion is ready.
    completion<void> scan(std::vector<std::uint16_t> addresses, std::stop_token stop = {})
    {
        return unit_detector::scan(log, events, firing_mux, std::move(addresses), stop, rig.ui);
    }

    // The declaration order matters: the multiplexer is built from the log and the rig from the
    // multiplexer, and destruction in reverse order lets each go before what it was given.
    debug_log log;
    unit_protocol_mux firing_mux{log};
    brannock_rig rig{firing_mux};
    recording_scan events;
};

TEST_F(UnitDetectorTest, FindsExactlyTheUnitsThatAnswerWithProgressBeforeEachAddress)
{
    auto done = scan({5, 3, 7});
    ASSERT_TRUE(rig.ui.run_until([&] { return done.ready(); }));
    // Rethrows a failure of the scan, so that it fails the test here instead of showing up as
    // missing results.
    done.wait();

    EXPECT_EQ(events.scanning, (std::vector<std::uint16_t>{5, 3, 7}));
    ASSERT_EQ(events.found.size(), 2U);
    const auto& quellix = events.found[0];
    EXPECT_EQ(quellix.unit_address, 5);
    EXPECT_EQ(quellix.type, comms_constants::COMMS_UNIT_TYPE_QUELLIX);
    EXPECT_EQ(quellix.version, 4);
    EXPECT_EQ(quellix.serial, 5005U);
    // The name keeps its padding: seven letters and five zeros make twelve bytes. The length is
    // passed because a string built from the literal alone would stop at the first zero.
    EXPECT_EQ(quellix.name, std::string("QUELLIX\0\0\0\0\0", 12));
    EXPECT_EQ(quellix.raw_status.size(), testing::sim_quellix.status_length);
    const auto& vantor = events.found[1];
    EXPECT_EQ(vantor.unit_address, 7);
    EXPECT_EQ(vantor.type, comms_constants::COMMS_UNIT_TYPE_VANTOR);
    EXPECT_EQ(vantor.raw_status.size(), testing::sim_vantor.status_length);
    EXPECT_EQ(vantor.raw_status[0], comms_constants::COMMS_UNIT_TYPE_VANTOR);

    // The silent address got its three attempts.
    std::size_t probes_of_3 = 0;
    for (const auto& [at, frame] : rig.sim.unit_frames(sim_interface::wireless, sim_packet::status_get)) {
        probes_of_3 += frame.address == 3 ? 1 : 0;
    }
    EXPECT_EQ(probes_of_3, 3U);
}

TEST_F(UnitDetectorTest, AReplyShorterThanTheHeaderIsSkipped)
{
    testing::sim_faults faults;
    faults.short_status = 19;
    rig.sim.set_faults(faults);
    auto done = scan({5});
    ASSERT_TRUE(rig.ui.run_until([&] { return done.ready(); }));
    EXPECT_EQ(events.scanning, (std::vector<std::uint16_t>{5}));
    EXPECT_TRUE(events.found.empty());
}

TEST_F(UnitDetectorTest, CancellingLetsTheProbeInProgressFinishAndProbesNoMore)
{
    std::stop_source stop;
    // The stop is requested while 7 is being announced, before its result is in. Unit 7 is still
    // found, and 5 is not even announced.
    events.on_scanning = [&](std::uint16_t address) {
        if (address == 7) {
            stop.request_stop();
        }
    };
    auto done = scan({7, 5}, stop.get_token());
    ASSERT_TRUE(rig.ui.run_until([&] { return done.ready(); }));
    EXPECT_EQ(events.scanning, (std::vector<std::uint16_t>{7}));
    ASSERT_EQ(events.found.size(), 1U);
    EXPECT_EQ(events.found[0].unit_address, 7);
}

TEST_F(UnitDetectorTest, AnEmptyListCompletesAtOnce)
{
    auto done = scan({});
    // The loop has not been run here, so the completion must already be ready when scan returns.
    EXPECT_TRUE(done.ready());
    EXPECT_TRUE(events.scanning.empty());
}

TEST_F(UnitDetectorTest, AFailingCallbackEndsTheScanAndReachesTheCaller)
{
    events.on_scanning = [](std::uint16_t address) {
        if (address == 5) {
            throw std::runtime_error("page gone");
        }
    };
    auto done = scan({7, 5, 3});
    ASSERT_TRUE(rig.ui.run_until([&] { return done.ready(); }));
    // The exception thrown for 5 is held in the completion, which still becomes ready, and wait
    // rethrows it. Address 3 is not announced any more.
    EXPECT_THROW(done.wait(), std::runtime_error);
    EXPECT_EQ(events.scanning, (std::vector<std::uint16_t>{7, 5}));
}

// The probe spacing, on a manual clock: three probes 250 ms apart for a silent address.
TEST(UnitDetectorTiming, ASilentAddressGetsThreeProbes250msApart)
{
    debug_log log;
    testing::manual_wait_clock mux_clock;
    unit_protocol_mux firing_mux(log, mux_clock);
    brannock_rig rig(firing_mux);
    testing::unit_simulator& sim = rig.sim;
    rig.link_up();
    recording_scan events;

    // The simulator stamps with the UI clock; both clocks move together.
    auto done = unit_detector::scan(log, events, firing_mux, {3}, {}, rig.ui);
    const auto start = rig.ui_clock.now();
    // Each round waits until the multiplexer is in its timed wait and the simulator has seen the
    // probe. Advancing earlier could move the time before that wait began, and the test would hang
    // or stamp a probe wrongly. The third advance, to 750 ms, sends no probe: it ends the last
    // attempt so that the scan can complete.
    for (std::size_t wait = 1; wait <= 3; ++wait) {
        mux_clock.wait_for_timed_waits(wait);
        ASSERT_TRUE(sim.wait_until([&](const auto& frames) {
            std::size_t probes = 0;
            for (const auto& frame : frames) {
                probes += frame.mask == sim_interface::wireless ? frame.units.size() : 0;
            }
            return probes >= wait;
        }));
        rig.ui_clock.advance(250ms);  // first the stamping clock, so the next probe is stamped later
        mux_clock.advance(250ms);
    }
    ASSERT_TRUE(rig.ui.run_until([&] { return done.ready(); }));
    EXPECT_TRUE(events.found.empty());

    const auto probes = sim.unit_frames(sim_interface::wireless, sim_packet::status_get);
    ASSERT_EQ(probes.size(), 3U);
    EXPECT_EQ(probes[0].first, start);
    EXPECT_EQ(probes[1].first, start + 250ms);
    EXPECT_EQ(probes[2].first, start + 500ms);
    for (const auto& [at, frame] : probes) {
        EXPECT_EQ(frame.address, 3);
        EXPECT_EQ(frame.id, probes[0].second.id);  // every attempt of one transaction shares its id
    }
}

}  // namespace
}  // namespace Skorvan
