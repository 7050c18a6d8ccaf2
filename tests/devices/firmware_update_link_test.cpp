// A whole firmware update of a control interface unit over a pseudo-terminal: the image file read
// layer by layer, validated, written, verified, reflashed and rebooted into, after which the unit
// reports the new version; a second update refused while one runs; a cancel through the model;
// and the same update of a firing unit behind the control unit's radio.

#include "devices/brannock.h"
#include "devices/comms_constants.h"
#include "devices/vantor.h"
#include "firmware_test_images.h"
#include "reprogram_recorder.h"
#include "support/brannock_rig.h"
#include "support/temporary_folder.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"
#include "support/unit_simulator/simulated_reflash.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Skorvan {
namespace {

namespace fw = testing::firmware;
using testing::brannock_rig;
using testing::reprogram_recorder;
using testing::reprogram_report;
namespace sim_packet = testing::sim_packet;
namespace sim_interface = testing::sim_interface;

// Runs firmware updates end to end between the device models and simulated units that have
// external memory and a reflash step. An image is validated by the model and handed to
// firmware_reprogram, which reports its stages to a recorder; the tests then compare the simulated
// memory with the image. The model learns the new version from the next status poll, so each
// completed update is followed by one. The fixture serves the control interface unit, and the last
// test builds its own rig for a firing unit reached over the wireless interface.
constexpr std::uint8_t brannock_type = comms_constants::COMMS_UNIT_TYPE_BRANNOCK;

class FirmwareUpdateLinkTest : public ::testing::Test {
protected:
    // The link has to be up before the simulators are attached and the first poll is made. That
    // poll tells the model it runs version 2, which is what makes the images of version 3 and 4
    // newer.
    void SetUp() override
    {
        rig.link_up();
        memory = testing::simulated_external_memory::attach(rig.sim_unit());
        reflash = testing::simulated_reflash::attach(rig.sim_unit(), memory, [this](std::uint16_t version) {
            // The current status is copied and put back with one field changed, so the rest of
            // what the unit reports stays as it was.
            auto status = rig.sim_unit().status();
            status.header.firmware_version = version;
            rig.sim_unit().set_status(status);
        });
        rig.poll_with_firmware(2);
    }

    // Takes the image through a real file so that the reader is part of the update under test.
    fw::bytes image_from_file(std::uint16_t version)
    {
        const auto path = folder.path() / "brannock.ski";
        std::ofstream(path, std::ios::binary) << fw::file_text(fw::intel_hex(fw::image(brannock_type, version)));
        auto image = reprogram::read_firmware_binary(rig.log, path).wait();
        // A fatal assertion cannot be used in a function that returns a value, so a failed read is
        // recorded here and the caller goes on with an empty image.
        EXPECT_TRUE(image.has_value());
        return image.value_or(fw::bytes{});
    }

    testing::temporary_folder folder;
    // The order of these members matters: firing_mux needs log, and rig needs firing_mux, so each
    // must exist before the next. This log serves the firing mux, while the file reader uses the
    // rig's own.
    debug_log log;
    unit_protocol_mux firing_mux{log};
    brannock_rig rig{firing_mux};
    std::shared_ptr<testing::simulated_external_memory> memory;
    std::shared_ptr<testing::simulated_reflash> reflash;
};

TEST_F(FirmwareUpdateLinkTest, TheUnitRunsTheNewFirmwareAfterAWholeUpdate)
{
    const auto image = image_from_file(3);
    ASSERT_EQ(image, fw::image(brannock_type, 3));
    EXPECT_EQ(rig.unit->firmware_validate_image(image), reprogram::image_accepted);
    reflash->set_silent_polls_after_reboot(1);  // the unit misses a poll while it starts

    reprogram_recorder events;
    // The hold is set before the update starts, as the uploading stage could otherwise pass
    // unseen. While it lasts the first update is certainly still running, so refusing the second
    // does not depend on timing.
    events.hold_at([](const reprogram_report& r) { return r.stage == REPROGRAM_STAGE_UPLOADING; });
    ASSERT_TRUE(rig.unit->firmware_reprogram(events, image));
    ASSERT_TRUE(events.wait_held());
    reprogram_recorder second;
    EXPECT_FALSE(rig.unit->firmware_reprogram(second, image)) << "one update at a time";
    events.release();
    ASSERT_TRUE(events.wait_done());

    const auto reports = events.reports();
    EXPECT_EQ(reports.back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Reflash completed"}));
    EXPECT_EQ(events.done_count(), 1U);
    // A refused update reports nothing to its own recorder, not even a final stage.
    EXPECT_TRUE(second.reports().empty());
    EXPECT_EQ(memory->read(0, image.size()), image);
    const auto writes = memory->writes();
    // The image is written in blocks of 256 bytes, rounded up: 37172 bytes give 146 writes, the
    // last at address 37120 with 52 bytes left. A count above that would mean that some block was
    // sent twice.
    ASSERT_EQ(writes.size(), (image.size() + 255) / 256);
    EXPECT_EQ(writes.back().address, (writes.size() - 1) * 256);
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_crc_region), 1U);
    EXPECT_EQ(reflash->reboot_requests(), 5U);
    for (const auto& [at, frame] : rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::reprogram)) {
        EXPECT_EQ(frame.address, testing::sim_address::ciu);
        EXPECT_EQ(frame.payload, testing::byte_vector{0xAA});
    }

    // The model still holds the old version until it polls again. Afterwards the same image is
    // refused, since 3 is not newer than 3.
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->firmware_version(), 3);
    EXPECT_EQ(rig.unit->firmware_validate_image(image), reprogram::image_not_newer);
}

TEST_F(FirmwareUpdateLinkTest, ACancelThroughTheModelEndsTheUpdateAndAnotherMayFollow)
{
    const auto image = image_from_file(4);
    auto faults = rig.sim.faults();
    // Replies are held before the update starts, so its first memory write stays unanswered and
    // the update cannot run to its end before the cancel.
    faults.hold_replies = true;
    rig.sim.set_faults(faults);

    reprogram_recorder cancelled;
    ASSERT_TRUE(rig.unit->firmware_reprogram(cancelled, image));
    // Waiting for a write on the wire makes sure that the cancel meets an update in the middle of
    // its work and not one that has yet to send anything.
    ASSERT_TRUE(rig.sim.wait_until([](const auto& frames) {
        for (const auto& frame : frames) {
            for (const auto& unit_frame : frame.units) {
                if (unit_frame.packet_type == sim_packet::eeprom_external_write) {
                    return true;
                }
            }
        }
        return false;
    }));
    rig.unit->firmware_reprogram_cancel();  // returns once the update has ended
    EXPECT_EQ(cancelled.reports().back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Cancelled"}));
    // The cancelled update never asked the unit to reflash, so the old firmware is untouched by
    // the partly written memory.
    EXPECT_EQ(reflash->reprogram_requests(), 0U);

    // The fault is lifted before the held replies are let go, so that replies to the next update
    // are not held as well.
    rig.sim.set_faults({});
    rig.sim.release_held_replies();
    reprogram_recorder next;
    // Being accepted here shows that the cancel has also cleared the one-at-a-time state.
    ASSERT_TRUE(rig.unit->firmware_reprogram(next, image));
    ASSERT_TRUE(next.wait_done());
    EXPECT_EQ(next.reports().back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Reflash completed"}));
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->firmware_version(), 4);
}

TEST(FirmwareUpdateRadioTest, AFiringUnitBehindTheRadioIsUpdatedTheSameWay)
{
    constexpr std::uint16_t address = 4;
    constexpr std::uint8_t vantor_type = comms_constants::COMMS_UNIT_TYPE_VANTOR;
    debug_log log;
    testing::manual_wait_clock mux_clock;  // only a silent unit would need it moved
    unit_protocol_mux firing_mux{log, mux_clock};
    brannock_rig rig{firing_mux};
    rig.link_up();
    auto& sim_unit = rig.sim.add_firing_unit(std::make_unique<testing::simulated_firing_unit_model>(address, testing::sim_vantor, 0x00A1B2C3, 1));
    const auto memory = testing::simulated_external_memory::attach(sim_unit);
    // No version callback is given, unlike in the fixture; the version read at the end shows that
    // this simulated unit takes on the new one without it.
    const auto reflash = testing::simulated_reflash::attach(sim_unit, memory);
    // Declared after the rig and the mux it refers to, so it is destroyed before them.
    auto unit = std::make_unique<DataModels::vantor>(log, address, firing_mux, rig.ui, rig.ui_clock);
    // Without this poll the model would still hold the unknown version and would find no image
    // newer.
    ASSERT_TRUE(rig.run(unit->status_update()));
    ASSERT_EQ(unit->firmware_version(), 1);

    // The shortest valid image, 0x9014 or 36884 bytes, ends exactly with the validation block.
    const auto image = fw::image(vantor_type, 2, fw::shortest_image);
    // The quellix image has the same newer version 2, so the unit type alone is what rejects it.
    EXPECT_EQ(unit->firmware_validate_image(fw::image(comms_constants::COMMS_UNIT_TYPE_QUELLIX, 2)), reprogram::image_wrong_model);
    ASSERT_EQ(unit->firmware_validate_image(image), reprogram::image_accepted);
    reprogram_recorder events;
    ASSERT_TRUE(unit->firmware_reprogram(events, image));
    ASSERT_TRUE(events.wait_done());
    EXPECT_EQ(events.reports().back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Reflash completed"}));
    EXPECT_EQ(memory->read(0, image.size()), image);
    // The writes seen on the wireless side must carry the firing unit's address, or they would not
    // be meant for this unit.
    for (const auto& [at, frame] : rig.sim.unit_frames(sim_interface::wireless, sim_packet::eeprom_external_write)) {
        ASSERT_EQ(frame.address, address);
    }

    ASSERT_TRUE(rig.run(unit->status_update()));
    EXPECT_EQ(unit->firmware_version(), 2);
    // Ends the model explicitly while the rig, the mux and the dispatcher it uses still exist.
    unit->destroy();
}

}  // namespace
}  // namespace Skorvan
