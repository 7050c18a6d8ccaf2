// Firmware updates from a device page: image files checked against the unit, a whole update of a
// simulated control unit with its stage texts and buttons, cancelling, and an update the unit
// refuses to start.

#include "devices/firmware_test_images.h"
#include "devices/reprogram_recorder.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_reflash.h"
#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
namespace fw = testing::firmware;
using testing::brannock_page_rig;

// Runs firmware updates from a Brannock page against a simulated unit that has external memory and
// can reflash itself. A picked file is checked, confirmed in a dialog, uploaded, verified and then
// reflashed, while the page shows each stage as text and switches its buttons. SetUp gives the
// unit version 2 and polls, so the page knows what a newer image is before a test picks a file.
// Outcomes are read from the view's recorded texts and button changes, the dialogs, the memory's
// writes and the number of reprogram requests.
constexpr std::uint8_t brannock_type = comms_constants::COMMS_UNIT_TYPE_BRANNOCK;
// The buttons locked while an update runs. The order matters: the whole-update test compares the
// exact sequence of button changes with one built from this array. The stop button is left out
// because it switches the opposite way.
constexpr std::array<std::string_view, 4> update_buttons{controls::reprogram_button, controls::join_new_unit,
                                                         controls::set_security_key, controls::save_security_key};

// Holds the page rig and the two simulated parts an update needs, and hides the scripting of
// picker and dialog behind start_update.
class UnitPageFirmware : public ::testing::Test {
protected:
    void SetUp() override
    {
        memory = testing::simulated_external_memory::attach(r.sim_unit());
        // The memory is attached first because the reflash works on it. The callback puts the new
        // version into the simulated status, which is how the page learns of a finished update at
        // its next poll.
        reflash = testing::simulated_reflash::attach(r.sim_unit(), memory, [this](std::uint16_t version) {
            r.set_sim_status([&](auto& s) { s.header.firmware_version = version; });
        });
        r.set_sim_status([](auto& s) { s.header.firmware_version = 2; });
        r.poll();
    }

    std::filesystem::path image_file(const std::string& name, const std::string& text)
    {
        const auto path = r.bench.folder / name;
        // Binary mode keeps the line ends as given on platforms that would translate them. The
        // temporary stream closes at the end of the statement, so the file is complete before its
        // path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path image_file(std::uint8_t unit_type, std::uint16_t version)
    {
        // The name is fixed, so a second call in the same test replaces the first image.
        return image_file("image.ski", fw::file_text(fw::intel_hex(fw::image(unit_type, version))));
    }

    // Picks `file` and answers the confirmation, if one comes, with `answer`.
    void start_update(const std::filesystem::path& file, content_dialog_result answer = content_dialog_result::primary)
    {
        // Waiting for one dialog more than before works for a refusal as well as for the
        // confirmation. The function returns once that dialog has been shown, which can be long
        // before the update ends.
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        r.bench.pickers.script_open(file);
        r.bench.dialogs.script(answer);
        r.view.click(controls::reprogram_button);
        r.run_until([&] { return r.bench.dialogs.shown().size() > dialogs_before; });
    }

    std::string update_text() const { return r.view.text(controls::firmware_upgrade_state_text_block); }

    brannock_page_rig r;
    std::shared_ptr<testing::simulated_external_memory> memory;
    std::shared_ptr<testing::simulated_reflash> reflash;
};

TEST_F(UnitPageFirmware, ImageFilesAreCheckedAgainstTheUnit)
{
    struct file_case {
        std::filesystem::path file;
        const char* title;
        const char* text;
    };
    // Each file fails for one reason. The 0x100 byte image is valid hex but too short; version 2
    // equals the running one, and equal is not newer; the Vantor image is version 3, so only its
    // unit type can refuse it. A file that does not exist gives the same dialog as a malformed
    // one.
    const file_case cases[] = {
        {image_file("empty.ski", "not an image at all"), "Firmware file size.", "The firmware file is too small."},
        {image_file("short.ski", fw::file_text(fw::intel_hex(std::vector<std::uint8_t>(0x100, 0xAB)))), "Firmware file size.",
         "The firmware file is too small."},
        {image_file("old.ski", fw::file_text(fw::intel_hex(fw::image(brannock_type, 2)))), "Firmware file old.",
         "The firmware file must be newer than what is running on the unit already."},
        {image_file("vantor.ski", fw::file_text(fw::intel_hex(fw::image(comms_constants::COMMS_UNIT_TYPE_VANTOR, 3)))),
         "Firmware file bad.", "The firmware file is not formatted correctly or is for a different unit."},
        {image_file("hex.ski", fw::file_text(":10000000ZZ\n")), "Firmware file bad.",
         "The firmware file is not formatted correctly or is for a different unit."},
        {r.bench.folder / "missing.ski", "Firmware file bad.",
         "The firmware file is not formatted correctly or is for a different unit."},
    };
    for (const auto& c : cases) {
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        r.bench.pickers.script_open(c.file);
        r.view.click(controls::reprogram_button);
        r.run_until([&] { return r.bench.dialogs.shown().size() > dialogs_before; });
        EXPECT_EQ(r.bench.last_dialog(), std::string(c.title) + " / " + c.text) << c.file;
        EXPECT_EQ(r.bench.dialogs.shown().back().close_button_text, "Dismiss");
        // A refusal can only be dismissed; an empty primary text means that there is no button to
        // go on with.
        EXPECT_TRUE(r.bench.dialogs.shown().back().primary_button_text.empty());
    }
    EXPECT_EQ(r.bench.pickers.open_requests().back().file_type_filter, std::vector<std::string>{".ski"});
    // The checks happen before any contact with the unit, so neither its memory nor its reflash
    // has seen anything.
    EXPECT_EQ(reflash->reprogram_requests(), 0U);
    EXPECT_TRUE(memory->writes().empty());
}

TEST_F(UnitPageFirmware, CancellingTheConfirmationChangesNoButton)
{
    // The whole list is kept, not only the final states, so buttons switched off and on again
    // around the dialog would be noticed too.
    const auto writes = r.view.enabled_writes;
    start_update(image_file(brannock_type, 3), content_dialog_result::none);
    const auto& confirm = r.bench.dialogs.shown().back();
    EXPECT_EQ(confirm.title, "Confirm firmware update.");
    EXPECT_EQ(confirm.content, "Are you certain you want to load this firmware?");
    EXPECT_EQ(confirm.primary_button_text, "Continue");
    EXPECT_EQ(confirm.close_button_text, "Cancel");
    EXPECT_EQ(r.view.enabled_writes, writes);
    EXPECT_TRUE(memory->writes().empty());
}

TEST_F(UnitPageFirmware, AWholeUpdateShowsItsStagesInOrderAndRestoresTheButtons)
{
    // Changes made before the update are skipped, as the list keeps growing from the moment the
    // page is set up.
    const auto writes_before = r.view.enabled_writes.size();
    start_update(image_file(brannock_type, 3));
    r.run_until([&] { return update_text() == "100%: Reflash completed"; });

    const auto stages = r.view.texts_of(controls::firmware_upgrade_state_text_block);
    const std::vector<std::string> milestones{"0%: Uploading firmware", "0%: Firmware verify: Begin verifying",
                                              "100%: Firmware verify: Done", "0%: Initiating reflash",
                                              "25%: Initiating reflash",   "50%: Initiating reflash",
                                              "75%: Initiating reflash",   "100%: Reflash completed"};
    // Other texts, such as further percentages, may stand between the milestones. The search
    // resumes from the last match and not after it, which is enough because neighbouring
    // milestones differ.
    auto at = stages.begin();
    for (const auto& milestone : milestones) {
        at = std::find(at, stages.end(), milestone);
        // Stopping here keeps one missing milestone from making the search for the later ones
        // start at the end and fail as well.
        ASSERT_NE(at, stages.end()) << milestone << " missing or out of order";
    }
    EXPECT_EQ(stages.back(), "100%: Reflash completed");

    // Disabled together when the update starts, enabled together at its end.
    std::vector<std::pair<std::string, bool>> expected;
    // Ten changes are expected: four buttons off and stop on, then the four on and stop off.
    for (const bool enabled : {false, true}) {
        for (const auto button : update_buttons) {
            expected.emplace_back(button, enabled);
        }
        expected.emplace_back(controls::stop_reprogram, !enabled);
    }
    EXPECT_EQ(std::vector(r.view.enabled_writes.begin() + static_cast<std::ptrdiff_t>(writes_before), r.view.enabled_writes.end()),
              expected);
    EXPECT_FALSE(r.page->is_reflashing());

    // The end of the update does not refresh the version by itself in this test; the poll fetches
    // the 3 that the reflash callback stored.
    r.poll();
    EXPECT_EQ(r.view.text(controls::firmware_version_text_block), "3");
}

TEST_F(UnitPageFirmware, StopDuringTheUploadGivesCancelled)
{
    // Silenced before the start, so the upload hangs on its first reply and cannot finish before
    // the stop is clicked.
    r.silence();
    start_update(image_file(brannock_type, 3));
    ASSERT_TRUE(r.rig.sim.wait_for_held_replies(1));
    // Uploading is not yet reflashing: the unit has not been told to replace its firmware.
    EXPECT_FALSE(r.page->is_reflashing());

    r.view.click(controls::stop_reprogram);
    r.run_until([&] { return update_text() == "100%: Cancelled"; });
    for (const auto button : update_buttons) {
        EXPECT_TRUE(r.view[button].enabled) << button;
    }
    EXPECT_FALSE(r.view[controls::stop_reprogram].enabled);
    // A stop this early means that the unit never receives the request to reflash.
    EXPECT_EQ(reflash->reprogram_requests(), 0U);
}

TEST_F(UnitPageFirmware, TheUnitCountsAsReflashingOnlyOnceToldToUntilTheUpdateEnds)
{
    reflash->set_commit_polls(1'000'000);  // the unit keeps committing until the update is stopped
    start_update(image_file(brannock_type, 3));
    // At this text the unit has already been told to reflash, so the state can be checked while
    // the update is still open.
    r.run_until([&] { return update_text() == "25%: Initiating reflash"; });
    EXPECT_TRUE(r.page->is_reflashing()) << "told to reflash, it must not be removed now";
    EXPECT_FALSE(r.view[controls::reprogram_button].enabled);
    EXPECT_TRUE(r.view[controls::stop_reprogram].enabled);

    r.view.click(controls::stop_reprogram);
    // Only the beginning is compared, so words after "Cancelled" are allowed here, unlike after a
    // stop during the upload.
    r.run_until([&] { return update_text().starts_with("100%: Cancelled"); });
    EXPECT_FALSE(r.page->is_reflashing());
    EXPECT_TRUE(r.view[controls::reprogram_button].enabled);
}

TEST_F(UnitPageFirmware, AnUpdateTheUnitRefusesToStartRestoresTheButtonsAtOnce)
{
    // An update already runs, started elsewhere and held at its first report.
    testing::reprogram_recorder other;
    other.hold_at([](const testing::reprogram_report&) { return true; });
    ASSERT_TRUE(r.rig.unit->firmware_reprogram(other, fw::image(brannock_type, 3)));
    ASSERT_TRUE(other.wait_held());

    start_update(image_file(brannock_type, 3));
    // The first dialog is the confirmation, answered by start_update; the second reports that the
    // unit would not start.
    r.run_until([&] { return r.bench.dialogs.shown().size() >= 2; });

    EXPECT_EQ(r.bench.last_dialog(), "Firmware update. / The firmware update could not be started.");
    for (const auto button : update_buttons) {
        EXPECT_TRUE(r.view[button].enabled) << button;
    }
    EXPECT_FALSE(r.view[controls::stop_reprogram].enabled);
    EXPECT_FALSE(r.page->is_reflashing());

    // The running update reports to this local recorder, so it is let go, cancelled and waited for
    // before the recorder goes out of scope.
    other.release();
    r.rig.unit->firmware_reprogram_cancel();
    ASSERT_TRUE(other.wait_done());
}

TEST_F(UnitPageFirmware, ReportsAfterThePageIsGoneTouchNothing)
{
    // Leaves the update waiting in mid-upload, so there is still a final report to come when the
    // page is destroyed.
    r.silence();
    start_update(image_file(brannock_type, 3));
    ASSERT_TRUE(r.rig.sim.wait_for_held_replies(1));
    const auto texts = r.view.texts.size();

    r.page->destroy();
    r.page.reset();
    r.rig.unit->firmware_reprogram_cancel();  // the final report comes now, into the relay only
    // Runs what the cancelled update has queued for the UI. Without it the count below could be
    // unchanged merely because nothing had been delivered yet.
    r.rig.ui.run_until_idle();

    EXPECT_EQ(r.view.texts.size(), texts);
}

}  // namespace
}  // namespace Skorvan
