// The unit log from a device page: retrieval with its progress, stopping and silence, the HTML
// view, saving, loading and clearing, and what a unit without its first status allows.

#include "devices/unit_log_test_records.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::simulated_external_memory;
namespace sim_memory_map = testing::sim_memory_map;
namespace sim_packet = testing::sim_packet;

// Covers the unit log on a device page: the wording for status and error codes, then retrieval,
// saving, loading and clearing against a simulated unit. The fixture places three records in the
// unit's external memory, which retrieval reads and the page turns into HTML. It does not poll, so
// a test decides for itself whether the page has had its first status, without which saving and
// loading do nothing and retrieval fails. A new entry in the view's pages is the usual sign that a
// retrieval or a load is over.
TEST(UnitPageLogTexts, EveryStatusAndLoadFailureHasItsText)
{
    // Zero and above is a percentage, below zero a fixed outcome. Retrieval and loading share this
    // one range of codes, so a new outcome needs a number that neither uses.
    const std::pair<std::int32_t, const char*> statuses[] = {
        {0, "Retrieving log (0%)"},
        {57, "Retrieving log (57%)"},
        {-1, "Retrieving log failed - no response from unit"},
        {-2, "Retrieving log - unit busy - retrying"},
        {-3, "Retrieving log - unit indicated failure"},
        {-4, "Retrieving log - stopped"},
        {-5, "Loading log - failed"},
        {-6, "loading log - wrong unit type"},
        {-7, "Loading log - wrong serial number"},
    };
    for (const auto& [status, text] : statuses) {
        EXPECT_EQ(unit_page::log_status_text(status), text);
    }
    // These codes are separate from the status codes above: -1 is a badly formatted file here but
    // a silent unit there. A code without its own text is shown as a number.
    EXPECT_EQ(unit_page::log_load_error_text(-1), "Badly formatted log file");
    EXPECT_EQ(unit_page::log_load_error_text(-2), "Log file is for a different unit");
    EXPECT_EQ(unit_page::log_load_error_text(-3), "Log file is not for this unit");
    EXPECT_EQ(unit_page::log_load_error_text(-9), "Unknown error, code: -9");
}

// Keeps the memory at hand so that tests can count its reads and writes, and offers the recorded
// texts either alone or in order with the HTML view.
class UnitPageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        memory = simulated_external_memory::attach(r.sim_unit());
        // The records lie back to back from the start of the ring, so each offset is the sum of
        // the sizes before it.
        std::uint32_t offset = 0;
        for (const std::uint32_t n : {1u, 2u, 3u}) {
            const auto record = testing::stored_log_record(n, 18, n * 100);
            memory->write_log_ring(offset, record);
            offset += static_cast<std::uint32_t>(record.size());
        }
    }

    std::vector<std::string> log_texts() const { return r.view.texts_of(controls::log_status_text_block); }
    // Texts of the log status and the HTML view, in the order they were shown.
    std::vector<std::string> log_events() const
    {
        std::vector<std::string> events;
        for (const auto& [control, text] : r.view.texts) {
            if (control == controls::log_status_text_block) {
                events.push_back(text);
            } else if (control == controls::log_web_view) {
                // A marker stands in for the page's content, so the order of status texts and log
                // view can be compared without the HTML itself.
                events.emplace_back("<html>");
            }
        }
        return events;
    }
    void retrieve_and_wait()
    {
        // Earlier pages stay in the list, so growth is awaited and not mere presence. The page
        // must have been polled first: without a status no page is shown and the wait would not be
        // met.
        const auto pages = r.view.pages.size();
        r.view.click(controls::retrieve_log);
        r.run_until([&] { return r.view.pages.size() > pages; });
    }

    brannock_page_rig r;
    std::shared_ptr<simulated_external_memory> memory;
};

TEST_F(UnitPageLog, RetrievalShowsItsProgressThenTheLog)
{
    r.poll();
    const auto enabled_before = r.view.enabled_writes.size();
    retrieve_and_wait();

    const auto texts = log_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Retrieving log (0%)");
    EXPECT_EQ(texts.back(), "Retrieving log (100%)");
    // An intermediate step must appear, so a retrieval that jumped from 0% to 100% would fail.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Retrieving log (50%)"), texts.end());
    // The log is shown after the last progress text, never before it.
    EXPECT_EQ(log_events().back(), "<html>");
    EXPECT_NE(r.view.pages.back().find("Radio chipset reset."), std::string::npos);

    // Four changes at the start and the same four reversed at the end, with the stop button first
    // both times and opposite to the others.
    const std::vector<std::pair<std::string, bool>> expected{
        {"stop_retrieve_log", true}, {"retrieve_log", false}, {"save_log", false}, {"load_log", false},
        {"stop_retrieve_log", false}, {"retrieve_log", true}, {"save_log", true}, {"load_log", true}};
    EXPECT_EQ(std::vector(r.view.enabled_writes.begin() + static_cast<std::ptrdiff_t>(enabled_before), r.view.enabled_writes.end()),
              expected);
}

TEST_F(UnitPageLog, StopGivesStoppedAndThenTheLog)
{
    r.poll();
    r.silence();
    r.view.click(controls::retrieve_log);
    // A held reply shows that the retrieval is under way and waiting, so the stop is clicked in
    // the middle of it.
    ASSERT_TRUE(r.rig.sim.wait_for_held_replies(1));
    EXPECT_TRUE(r.view[controls::stop_retrieve_log].enabled);

    // The stop comes before the release, so it is already requested when the held reply gets
    // through; the other way round the retrieval could run on to its end.
    r.view.click(controls::stop_retrieve_log);
    r.release();
    r.run_until([&] { return !r.view.pages.empty(); });

    const auto events = log_events();
    // The size is unsigned, so with fewer than two events the index below would wrap to a huge
    // number; the assertion ends the test first.
    ASSERT_GE(events.size(), 2U);
    EXPECT_EQ(events[events.size() - 2], "Retrieving log - stopped");
    EXPECT_EQ(events.back(), "<html>");
    EXPECT_TRUE(r.view[controls::retrieve_log].enabled);
}

TEST_F(UnitPageLog, ASilentUnitGivesNoResponseFromUnit)
{
    r.poll();
    r.silence();
    r.view.click(controls::retrieve_log);
    // The view is refreshed even when the retrieval fails, so a new page marks the end here too.
    r.time_out_until([&] { return !r.view.pages.empty(); });
    EXPECT_EQ(log_texts().back(), "Retrieving log failed - no response from unit");
}

TEST_F(UnitPageLog, BeforeTheFirstStatusSaveAndLoadDoNothingAndRetrievalLeavesTheViewAlone)
{
    r.view.click(controls::save_log);
    r.view.click(controls::load_log);
    EXPECT_TRUE(r.bench.pickers.save_requests().empty());
    EXPECT_TRUE(r.bench.pickers.open_requests().empty());

    r.view.click(controls::retrieve_log);
    // No page will come to wait for, so the retrieve button being enabled serves as the end of the
    // attempt.
    r.run_until([&] { return r.view[controls::retrieve_log].enabled; });
    EXPECT_TRUE(r.view.pages.empty());
    // The failure is the only text, without even a 0% before it, and the unit's memory is never
    // asked for anything.
    EXPECT_EQ(log_texts(), std::vector<std::string>{"Retrieving log failed - no response from unit"});
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_read), 0U);
}

TEST_F(UnitPageLog, SaveOffersTheDefaultNameAndReportsAFailure)
{
    r.poll();
    retrieve_and_wait();
    const auto file = r.bench.folder / "saved.skl";
    r.bench.pickers.script_save(file);
    r.view.click(controls::save_log);
    r.run_until([&] { return std::filesystem::exists(file); });
    const auto& request = r.bench.pickers.save_requests().back();
    // The suggested name is made from the unit's type name and its serial number, so files of
    // different units stay apart.
    EXPECT_EQ(request.suggested_file_name, "skorvan_unit_log_BRANNOCK_serial_74565");
    ASSERT_EQ(request.file_type_choices.size(), 1U);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Log files");
    EXPECT_EQ(request.file_type_choices[0].extensions, std::vector<std::string>{".skl"});

    // The parent folder does not exist, so the file cannot be created even though the picker
    // returned a path.
    r.bench.pickers.script_save(r.bench.folder / "missing folder" / "saved.skl");
    r.view.click(controls::save_log);
    r.run_until([&] { return !r.bench.dialogs.shown().empty(); });
    EXPECT_EQ(r.bench.last_dialog(), "Log save error / Unable to save the log file.");
}

TEST_F(UnitPageLog, LoadingShowsTheMergedLogOrWhyTheFileWasRefused)
{
    r.poll();
    const auto serial = r.rig.unit->serial_number();
    // Saves an empty log under another identity with the ordinary writer, so the file is well
    // formed and only its type or serial is wrong. Saving is waited for, as the file must be
    // complete before it is loaded. The check inside is an EXPECT because an ASSERT cannot be used
    // in a lambda that returns a value.
    const auto saved_from = [&](std::int32_t unit_type, std::uint32_t unit_serial, const std::string& name) {
        unit_log other(r.log, unit_type, "OTHER", unit_serial);
        const auto file = r.bench.folder / name;
        EXPECT_EQ(other.save_log(file).wait(), 0);
        return file;
    };
    const auto garbage = r.bench.folder / "garbage.skl";
    std::ofstream(garbage) << "{ not a log";

    struct load_case {
        std::filesystem::path file;
        const char* status;
        const char* dialog;
    };
    // The Terrowin file carries this unit's own serial, so only the type can refuse it; the last
    // file has the right type and a serial one too high.
    const load_case cases[] = {
        {garbage, "Loading log - failed", "Log load error / Badly formatted log file"},
        {saved_from(comms_constants::COMMS_UNIT_TYPE_TERROWIN, serial, "terrowin.skl"), "loading log - wrong unit type",
         "Log load error / Log file is for a different unit"},
        {saved_from(comms_constants::COMMS_UNIT_TYPE_BRANNOCK, serial + 1, "other.skl"), "Loading log - wrong serial number",
         "Log load error / Log file is not for this unit"},
    };
    for (const auto& c : cases) {
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        r.bench.pickers.script_open(c.file);
        r.view.click(controls::load_log);
        r.run_until([&] { return r.bench.dialogs.shown().size() > dialogs_before; });
        EXPECT_EQ(r.bench.last_dialog(), c.dialog);
        // Read as soon as the dialog appears, so the page must have set the status text by then.
        EXPECT_EQ(log_texts().back(), c.status);
    }
    // A refused file leaves the log view as it was.
    EXPECT_TRUE(r.view.pages.empty());
    EXPECT_EQ(r.bench.pickers.open_requests().back().file_type_filter, std::vector<std::string>{".skl"});

    // The accepted case uses the page's own output: retrieve, save, then load the same file again.
    retrieve_and_wait();
    const auto mine = r.bench.folder / "mine.skl";
    r.bench.pickers.script_save(mine);
    r.view.click(controls::save_log);
    r.run_until([&] { return std::filesystem::exists(mine); });
    r.bench.pickers.script_open(mine);
    // Counted after the retrieval, so only the load can add the page that is awaited.
    const auto pages = r.view.pages.size();
    r.view.click(controls::load_log);
    r.run_until([&] { return r.view.pages.size() > pages; });
    EXPECT_NE(r.view.pages.back().find("Radio chipset reset."), std::string::npos);
}

TEST_F(UnitPageLog, ClearingReportsACommsFailure)
{
    r.poll();
    r.view.click(controls::clear_log);
    // Clearing takes a single write to the external memory and, when it succeeds, shows no dialog.
    r.run_until([&] { return memory->writes().size() == 1; });
    EXPECT_TRUE(r.bench.dialogs.shown().empty());

    // The same click on a silent unit has to run into its timeout, and only then is the failure
    // reported.
    r.silence();
    r.view.click(controls::clear_log);
    r.time_out_until([&] { return !r.bench.dialogs.shown().empty(); });
    EXPECT_EQ(r.bench.last_dialog(), "Clear log failed / Comms failure");
    EXPECT_TRUE(r.view.pages.empty()) << "clearing never refreshes the view";
}

}  // namespace
}  // namespace Skorvan
