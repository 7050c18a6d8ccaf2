// Passive detection of an interface unit on a port, against the simulator on a pseudo-terminal.
#include "devices/ciu_detector.h"

#include "model/debug_log.h"
#include "support/manual_wait_clock.h"
#include "support/port_is_free.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/unit_simulator.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::byte_vector;
using testing::port_is_free;
namespace sim_frames = testing::sim_frames;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// The arguments of one detection_completed call, kept so that tests can inspect them afterwards.
// On a time-out, name is empty.
struct verdict {
    serial_port_device_info port;
    std::int32_t unit_type;
    std::uint16_t firmware_version;
    std::uint32_t serial;
    std::optional<std::string> name;
};

// Keeps a list rather than the latest result, so that a second, unwanted verdict is visible. It
// needs no lock, because the detector delivers its verdict through the dispatcher, which the test
// itself pumps.
class recording_result final : public ciu_detector_result_interface {
public:
    void detection_completed(const serial_port_device_info& port, std::int32_t unit_type, std::uint16_t firmware_version,
                             std::uint32_t serial, std::optional<std::string> name) override
    {
        verdicts.push_back({port, unit_type, firmware_version, serial, std::move(name)});
    }
    std::vector<verdict> verdicts;
};

class CiuDetectorTest : public ::testing::Test {
protected:
    // Takes the simulator's current status, changes three header fields and writes it back, so the
    // other fields keep their defaults. The values are distinctive enough to show that a verdict
    // came from this report.
    CiuDetectorTest()
    {
        auto status = sim.interface_unit_as<testing::simulated_brannock>().status();
        status.header.firmware_version = 12;
        status.header.serial = 0x01020304;
        status.header.name = "CIU-0042";
        sim.interface_unit_as<testing::simulated_brannock>().set_status(status);
    }

    // The detector goes first, then posts still queued are run while the result object and the
    // port description are alive. Leaving them to member destruction would run this in a less
    // controlled order.
    ~CiuDetectorTest() override
    {
        detector.reset();
        ui.run_until_idle();
    }

    // Creating the detector starts the detection, and with it the one-second limit. Tests call
    // this themselves so that they control when that second begins.
    void start() { detector = std::make_unique<ciu_detector>(log, result, port, ui); }

    // A status report as the unit sends it unprompted, with chosen id, mask, reply flag and length.
    void send_report(std::uint8_t id, std::uint16_t mask, bool reply, std::size_t length, std::uint32_t serial)
    {
        // Starts from a genuine payload and cuts or extends it to the wanted length. The serial
        // sits at offset 4 and takes four bytes, so it is written only when at least 8 bytes
        // remain.
        auto payload = sim.interface_unit().status_payload();
        payload.resize(length);
        if (length >= 8) {
            testing::put_u32(payload, 4, serial);
        }
        sim.send_unit_frame(mask, sim_frames::unit_frame{reply, sim_packet::status_get, 0x3FD, id, payload});
    }

    // Order matters here too: ui and sim use clock, and port asks sim for its path. The detector
    // is declared last because it refers to most of the others.
    debug_log log;
    testing::manual_wait_clock clock;
    testing::pumped_ui_dispatcher ui{clock};
    testing::unit_simulator sim{std::make_unique<testing::simulated_brannock>(), clock};
    serial_port_device_info port{sim.port_path(), "Skorvan Control Interface", true};
    recording_result result;
    std::unique_ptr<ciu_detector> detector;
};

TEST_F(CiuDetectorTest, AnInterfaceUnitsOwnStatusReportDecidesThePort)
{
    start();
    sim.send_unprompted_status();
    ASSERT_TRUE(ui.run_until([&] { return !result.verdicts.empty(); }));
    ASSERT_EQ(result.verdicts.size(), 1U);
    const auto& v = result.verdicts[0];
    EXPECT_EQ(v.port, port);
    EXPECT_EQ(v.unit_type, comms_constants::COMMS_UNIT_TYPE_BRANNOCK);
    EXPECT_EQ(v.firmware_version, 12);
    EXPECT_EQ(v.serial, 0x01020304U);
    // The name field is 12 bytes and is reported with its zero padding. The explicit length is
    // needed because a string built from the literal alone would stop at the first zero, after 8
    // characters.
    EXPECT_EQ(v.name, std::string("CIU-0042\0\0\0\0", 12));

    ui.advance(2s);  // the time-out was stopped with the verdict
    EXPECT_EQ(result.verdicts.size(), 1U);
    // The detector holds the port until it is destroyed, so it must go before the port can be
    // checked as free.
    detector.reset();
    EXPECT_TRUE(port_is_free(port.id));
}

TEST_F(CiuDetectorTest, ReportsThatDoNotQualifyAreIgnored)
{
    // Each row breaks one condition and meets the others, so every rule is tested separately. 19
    // bytes is one below the accepted minimum, as the 20-byte report sent afterwards shows. Mask
    // 0x0005 contains the unit's bit, but the mask must match exactly.
    struct {
        const char* name;
        std::uint8_t id;
        std::uint16_t mask;
        bool reply;
        std::size_t length;
    } const ignored[] = {
        {"id 1", 1, sim_interface::unit_comms, true, 34},
        {"a request", 0, sim_interface::unit_comms, false, 34},
        {"19 bytes", 0, sim_interface::unit_comms, true, 19},
        {"radio relay", 0, sim_interface::wireless, true, 34},
        {"unit bit and another", 0, 0x0005, true, 34},
    };
    start();
    for (const auto& report : ignored) {
        send_report(report.id, report.mask, report.reply, report.length, 0xBAD);
    }
    // The frames arrive in order, so had any of the earlier ones counted it would have won.
    send_report(0, sim_interface::unit_comms, true, 20, 0x600D);
    ASSERT_TRUE(ui.run_until([&] { return !result.verdicts.empty(); }));
    ASSERT_EQ(result.verdicts.size(), 1U);
    EXPECT_EQ(result.verdicts[0].serial, 0x600DU);
}

TEST_F(CiuDetectorTest, ASilentPortTimesOutOnceAfterOneSecondAndLateReportsChangeNothing)
{
    start();
    // The clock is moved by hand, so the limit can be tested exactly: nothing at 999 ms, one
    // verdict at 1000 ms.
    ui.advance(999ms);
    EXPECT_TRUE(result.verdicts.empty());
    ui.advance(1ms);
    ASSERT_EQ(result.verdicts.size(), 1U);
    const auto& v = result.verdicts[0];
    EXPECT_EQ(v.unit_type, ciu_detector::detection_timed_out);
    EXPECT_EQ(v.firmware_version, 0);
    EXPECT_EQ(v.serial, 0U);
    EXPECT_FALSE(v.name);

    sim.send_unprompted_status();
    sim.send_unprompted_status();
    ui.advance(3s);
    // Reports sent after the time-out get a further 200 ms to come through. The expected result is
    // false, meaning the count never rose above one.
    EXPECT_FALSE(ui.run_until([&] { return result.verdicts.size() > 1; }, 200ms));
    detector.reset();
    EXPECT_TRUE(port_is_free(port.id));
}

TEST_F(CiuDetectorTest, TwoReportsGiveOneVerdict)
{
    start();
    // Both reports are sent before the dispatcher runs, so the second may already have been
    // received when the first verdict is delivered. It must not produce another.
    sim.send_unprompted_status();
    sim.send_unprompted_status();
    ASSERT_TRUE(ui.run_until([&] { return !result.verdicts.empty(); }));
    EXPECT_FALSE(ui.run_until([&] { return result.verdicts.size() > 1; }, 200ms));
}

TEST_F(CiuDetectorTest, AVerdictStillInThePostWhenTheDetectorGoesIsDropped)
{
    start();
    sim.send_unprompted_status();
    // Waits until the verdict has been posted, without running it. Destroying the detector at this
    // point creates the case under test: the post then runs with its detector gone and must not
    // call the result object.
    ASSERT_TRUE(ui.wait_for_pending());
    detector.reset();
    ui.run_until_idle();
    EXPECT_TRUE(result.verdicts.empty());
}

}  // namespace
}  // namespace Skorvan
