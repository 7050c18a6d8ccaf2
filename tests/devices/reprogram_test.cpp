// The firmware update against a simulated unit served in-process: chunks and progress, busy
// replies, verification by CRC-32, the reflash and reboot polls, every failure with its final
// report, the bounds of the busy and poll loops, and cancellation at each point. The multiplexer
// runs on a manual clock, so a silent unit costs no real time.

#include "devices/reprogram.h"
#include "in_process_unit.h"
#include "reprogram_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::byte_vector;
using testing::image_of;
using testing::reprogram_recorder;
using testing::reprogram_report;
using testing::sim_memory_reply;
namespace sim_packet = testing::sim_packet;

// Adds the recorder and the update under test to the simulated unit. The update uses the log,
// clock and multiplexer of the base and reports to `events`, so it has to be destroyed before
// them.
struct reprogram_rig : testing::in_process_unit {
    ~reprogram_rig()
    {
        // The update's thread may be blocked inside a held report, for instance when an assertion
        // left the test early. It must be let go before the update is destroyed, because
        // destruction waits for the final report.
        events.release();
        update.reset();
    }

    // The update begins as soon as it is constructed, so scripts, holds and hooks that must catch
    // its first steps have to be set before this call. The limits' clock is always replaced by the
    // rig's manual one, while the other limits are kept. The 0x100 makes the update write in
    // chunks of 256 bytes.
    void start(byte_vector image, reprogram_limits limits = {})
    {
        limits.clock = &clock;
        update = std::make_unique<reprogram>(log, events, mux, address, std::move(image), 0x100, limits);
    }

    reprogram_recorder events;
    std::unique_ptr<reprogram> update;
};

// Progress is the share of bytes written, rounded down. For a 600-byte image, 256 / 600 gives 42
// and 512 / 600 gives 85.
const reprogram_report uploading(std::int32_t progress) { return {REPROGRAM_STAGE_UPLOADING, progress, "Uploading firmware"}; }
const reprogram_report initiating(std::int32_t progress) { return {REPROGRAM_STAGE_INITIATING, progress, "Initiating reflash"}; }
const reprogram_report verify_begin{REPROGRAM_STAGE_VERIFYING, 0, "Firmware verify: Begin verifying"};
const reprogram_report verify_done{REPROGRAM_STAGE_VERIFYING, 100, "Firmware verify: Done"};
const reprogram_report completed{REPROGRAM_STAGE_DONE, 100, "Reflash completed"};
// A busy reply repeats the progress already reached, here that of one chunk out of 600 bytes,
// since the refused chunk does not count.
const reprogram_report busy_at_42{REPROGRAM_STAGE_UPLOADING, 42, "Uploading: Device busy, trying again.."};

TEST(ReprogramTest, UploadsInPagesVerifiesReflashesAndReboots)
{
    reprogram_rig rig;
    const auto image = image_of(600);
    rig.start(image);
    ASSERT_TRUE(rig.events.wait_done());

    // Compares the whole sequence, so an extra, missing or reordered report fails the test.
    EXPECT_EQ(rig.events.reports(),
              (std::vector<reprogram_report>{uploading(0), uploading(42), uploading(85), uploading(100), verify_begin,
                                             verify_done, initiating(0), initiating(25), initiating(50), initiating(75),
                                             completed}));
    EXPECT_EQ(rig.update->result(), reprogram_result::completed);

    const auto writes = rig.memory->writes();
    ASSERT_EQ(writes.size(), 3U);
    const std::uint32_t addresses[] = {0, 256, 512};
    // 600 bytes split into two full chunks of 256 and a last one of 88. The last chunk is neither
    // padded nor erased beyond its own length.
    const std::size_t sizes[] = {256, 256, 88};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[i].address, addresses[i]);
        EXPECT_EQ(writes[i].data.size(), sizes[i]);
        EXPECT_EQ(writes[i].erase_length, sizes[i]);
    }
    // Reading the image back proves the chunks landed in the right places, since neighbouring
    // bytes of the image differ.
    EXPECT_EQ(rig.memory->read(0, image.size()), image);
    EXPECT_EQ(rig.memory->requests(sim_packet::eeprom_external_crc_region), 1U);
    EXPECT_EQ(rig.reflash->reprogram_requests(), 1U);
    EXPECT_EQ(rig.reflash->status_requests(), 4U);  // twice pending, committed, answered after the reboot
    EXPECT_EQ(rig.reflash->reboot_requests(), 5U);

    rig.update->cancel();  // an ended update ignores it
    EXPECT_EQ(rig.update->result(), reprogram_result::completed);
    EXPECT_EQ(rig.events.done_count(), 1U);
}

TEST(ReprogramTest, BusyRepliesRepeatTheRequest)
{
    reprogram_rig rig;
    // Busy twice on the second chunk, with two of the busy codes.
    rig.events.on_report([&](const reprogram_report& r) {
        // The hook runs on the update's own thread before the report returns, so the script is in
        // place after the first chunk was written and before the second is sent. Scripting before
        // the start would make the first chunk busy instead.
        if (r == uploading(42)) {
            rig.memory->script(sim_packet::eeprom_external_write, {sim_memory_reply::status(2), sim_memory_reply::status(4)});
        }
    });
    // The unit is still computing the CRC twice.
    const byte_vector crc_busy{1, 0, 0, 0, 0};
    // The first byte of the five-byte reply is its status: 1 means still computing, and the other
    // four bytes are not taken as a CRC.
    rig.memory->script(sim_packet::eeprom_external_crc_region, {sim_memory_reply{crc_busy}, sim_memory_reply{crc_busy}});
    rig.start(image_of(600));
    ASSERT_TRUE(rig.events.wait_done());

    const auto reports = rig.events.reports();
    const auto second = std::find(reports.begin(), reports.end(), uploading(42));
    ASSERT_NE(second, reports.end());
    // Both busy replies are reported at 42, and the progress moves to 85 only once the repeated
    // chunk is accepted.
    EXPECT_EQ(std::vector<reprogram_report>(second, second + 4),
              (std::vector<reprogram_report>{uploading(42), busy_at_42, busy_at_42, uploading(85)}));
    // Three chunks plus two repeats of the second make 5 requests; below, two busy CRC replies and
    // the final one make 3.
    EXPECT_EQ(rig.memory->requests(sim_packet::eeprom_external_write), 5U);
    EXPECT_EQ(rig.memory->requests(sim_packet::eeprom_external_crc_region), 3U);
    EXPECT_EQ(rig.events.count(verify_done), 1U);
    EXPECT_EQ(reports.back(), completed);
}

// One way for the update to fail. `arrange` prepares the unit before the start, and `drive` runs
// while the update is working. `stage` and `text` describe the failure report, and
// `reflash_requested` says whether the unit had already been told to reflash by then.
struct failure_case {
    const char* name;
    std::function<void(reprogram_rig&)> arrange;
    std::size_t image_size;
    reprogram_limits limits;
    std::function<void(reprogram_rig&)> drive;  // moves the manual clock where the unit is silent
    reprogram_stages stage;
    std::string text;
    bool reflash_requested;
};

// Lets a table row change one limit and keep the other defaults. The rows set a bound to 0 ms so
// that it is reached without the test having to advance the manual clock through a long wait.
reprogram_limits with(std::function<void(reprogram_limits&)> change)
{
    reprogram_limits limits;
    change(limits);
    return limits;
}

// Each failure must be reported twice: first under the stage that failed, then as the final DONE
// report with the same text, so a reader of just the last report still learns the cause.
TEST(ReprogramTest, EveryFailureEndsWithItsReportAndTheSameTextWhenDone)
{
    const auto nothing = [](reprogram_rig&) {};
    const byte_vector crc_busy{1, 0, 0, 0, 0};
    const failure_case cases[] = {
        {"write refused", [](auto& r) { r.memory->set_persistent_status(sim_packet::eeprom_external_write, 3); }, 600, {}, nothing,
         REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: 3", false},
        {"write reply of two bytes",
         [](auto& r) { r.memory->script(sim_packet::eeprom_external_write, {sim_memory_reply{byte_vector{0, 0}}}); }, 600, {},
         nothing, REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: Command failure", false},
        {"write never answered",
         [](auto& r) {
             // Ten silences cover the ten transmissions of the first chunk; with fewer, a later
             // one would be answered. The row's `drive` lets each of the ten waits run out by
             // advancing the clock 1000 ms.
             r.memory->script(sim_packet::eeprom_external_write, std::vector<sim_memory_reply>(10, sim_memory_reply::silence()));
         },
         600, {}, [](auto& r) { r.time_out(10, 1000ms); }, REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: Command failure",
         false},
        {"write busy past its bound", [](auto& r) { r.memory->set_persistent_status(sim_packet::eeprom_external_write, 1); }, 600,
         with([](auto& l) { l.upload_busy = 0ms; }), nothing, REPROGRAM_STAGE_UPLOADING_FAILED,
         "Uploading FAILED: Device stayed busy", false},
        {"CRC reply of four bytes",
         [](auto& r) { r.memory->script(sim_packet::eeprom_external_crc_region, {sim_memory_reply{byte_vector{0, 1, 2, 3}}}); },
         600, {}, nothing, REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Check command failure", false},
        {"CRC failed in the unit",
         [](auto& r) { r.memory->script(sim_packet::eeprom_external_crc_region, {sim_memory_reply{byte_vector{3, 0, 0, 0, 0}}}); },
         600, {}, nothing, REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Check command failure in unit", false},
        {"CRC of something else", [](auto& r) { r.memory->set_corrupt_crc(true); }, 600, {}, nothing,
         REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Firmware mismatch", false},
        {"CRC busy past its bound",
         [crc_busy](auto& r) {
             // More busy replies than the update will use, so it is the zero bound that ends the
             // loop and not a good reply.
             r.memory->script(sim_packet::eeprom_external_crc_region, std::vector<sim_memory_reply>(3, sim_memory_reply{crc_busy}));
         },
         600, with([](auto& l) { l.verify_busy = 0ms; }), nothing, REPROGRAM_STAGE_VERIFYING_FAILED,
         "Verifying FAILED: Device stayed busy", false},
        {"reflash never acknowledged", [](auto& r) { r.reflash->set_reprogram_silent(true); }, 600, {},
         [](auto& r) { r.time_out(10, 1000ms); }, REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: Command failure", true},
        {"never commits", [](auto& r) { r.reflash->set_commit_polls(1000); }, 600, with([](auto& l) { l.commit_wait = 0ms; }),
         nothing, REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: The unit did not commit the new firmware", true},
        {"short status while committing", [](auto& r) { r.reflash->set_short_status_while_committing(3); }, 600, {}, nothing,
         REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: Short status reply", true},
        {"silent after the reboot", [](auto& r) { r.reflash->set_silent_polls_after_reboot(1000); }, 600,
         with([](auto& l) { l.reboot_wait = 0ms; }), [](auto& r) { r.time_out(1, 300ms); }, REPROGRAM_STAGE_INITIATING_FAILED,
         "Initiating FAILED: The unit did not answer after the reboot", true},
        {"image larger than the reprogram region", nothing, 0x2C001, {}, nothing, REPROGRAM_STAGE_UPLOADING_FAILED,
         "Uploading FAILED: Firmware image larger than the unit's reprogram region", false},
        {"no image", nothing, 0, {}, nothing, REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: No firmware image", false},
    };
    // A new rig for each case, so request counts and scripted replies start fresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reprogram_rig rig;
        c.arrange(rig);
        rig.start(image_of(c.image_size), c.limits);
        // Must follow the start: time_out() blocks until the running update is waiting on the
        // clock, and only then advances it.
        c.drive(rig);
        ASSERT_TRUE(rig.events.wait_done());
        const auto reports = rig.events.reports();
        // Guards the index of the second-last report below.
        ASSERT_GE(reports.size(), 2U);
        EXPECT_EQ(reports[reports.size() - 2], (reprogram_report{c.stage, 100, c.text}));
        EXPECT_EQ(reports.back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, c.text}));
        EXPECT_EQ(rig.events.done_count(), 1U);
        EXPECT_EQ(rig.update->result(), reprogram_result::failed);
        // Compared as "any or none", because an unacknowledged reflash request is sent more than
        // once.
        EXPECT_EQ(rig.reflash->reprogram_requests() > 0, c.reflash_requested);
        // Images that are empty or larger than 0x2C000 bytes are rejected before the first write,
        // so the unit's memory is left untouched. The table's 0x2C001 is one byte over.
        if (c.image_size == 0 || c.image_size > 0x2C000) {
            EXPECT_EQ(rig.memory->requests(sim_packet::eeprom_external_write), 0U) << "nothing is sent";
        }
    }
}

TEST(ReprogramTest, CancellingDuringTheUploadLeavesTheUnitsFirmwareAlone)
{
    reprogram_rig rig;
    // Holds the update's thread inside the report that follows the first chunk, so the cancel
    // arrives at a known point, before the second chunk is sent.
    rig.events.hold_at([](const reprogram_report& r) { return r == uploading(42); });
    rig.start(image_of(600));
    ASSERT_TRUE(rig.events.wait_held());
    // The cancel must come before the release. The other way round, the update could send more
    // chunks before it saw the cancel, and the count of one write below would depend on timing.
    rig.update->cancel();
    rig.events.release();
    ASSERT_TRUE(rig.events.wait_done());

    EXPECT_EQ(rig.events.reports().back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Cancelled"}));
    EXPECT_EQ(rig.update->result(), reprogram_result::cancelled);
    EXPECT_EQ(rig.memory->requests(sim_packet::eeprom_external_write), 1U) << "no chunk after the cancel";
    EXPECT_EQ(rig.reflash->reprogram_requests(), 0U);
}

TEST(ReprogramTest, CancellingDuringTheReflashPollsSaysTheUnitsStateIsUnknown)
{
    reprogram_rig rig;
    // Keeps the unit from committing, so the update cannot complete by itself and only the cancel
    // can end it.
    rig.reflash->set_commit_polls(1000);
    // Progress 25 is reported once the unit has been told to reflash but before the first status
    // poll, which is why zero polls are expected below.
    rig.events.hold_at([](const reprogram_report& r) { return r == initiating(25); });
    rig.start(image_of(600));
    ASSERT_TRUE(rig.events.wait_held());
    rig.update->cancel();
    rig.events.release();
    ASSERT_TRUE(rig.events.wait_done());

    const auto reports = rig.events.reports();
    EXPECT_EQ(reports.back().stage, REPROGRAM_STAGE_DONE);
    // Not the plain "Cancelled" of an update stopped during the upload: once told to reflash, the
    // unit may be rewriting its own firmware, so the page must not let the crew believe it still
    // runs what it ran before; it has to be checked before it goes back into a show.
    EXPECT_EQ(reports.back().text, "Cancelled after the unit was told to reflash: its firmware state is unknown");
    EXPECT_EQ(rig.update->result(), reprogram_result::cancelled_unit_state_unknown);
    EXPECT_EQ(rig.reflash->status_requests(), 0U) << "no poll after the cancel";
    EXPECT_EQ(rig.reflash->reboot_requests(), 0U);
}

TEST(ReprogramTest, CancellingOrDestroyingEndsAtOnceWhileTheUnitIsSilent)
{
    // Cancelling and destroying must both interrupt a wait for a reply. Neither branch advances
    // the clock after the update starts waiting, so a version that sat out the reply timeout would
    // hang or run into the recorder's patience.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        reprogram_rig rig;
        rig.memory->script(sim_packet::eeprom_external_write, std::vector<sim_memory_reply>(10, sim_memory_reply::silence()));
        rig.start(image_of(600));
        rig.clock.wait_for_timed_waits(1);  // the first chunk waits for its reply
        if (destroy) {
            rig.update.reset();
            // No wait is needed here: the reset has returned, so the final report must already be
            // recorded. The recorder belongs to the rig and outlives the update.
            EXPECT_EQ(rig.events.done_count(), 1U) << "the final report came before the object went";
        } else {
            rig.update->cancel();
            ASSERT_TRUE(rig.events.wait_done());  // without the clock moving
            EXPECT_EQ(rig.update->result(), reprogram_result::cancelled);
        }
        // The plain "Cancelled" is right both ways, because the update was stopped at its first
        // chunk, before any reflash request.
        EXPECT_EQ(rig.events.reports().back(), (reprogram_report{REPROGRAM_STAGE_DONE, 100, "Cancelled"}));
    }
}

}  // namespace
}  // namespace Skorvan
