// A unit log's file: saving, loading into the log of the same unit, merging; and its HTML page.
#include "devices/unit_log.h"

#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "support/temporary_folder.h"
#include "unit_log_test_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace Skorvan {
namespace {

using testing::byte_vector;
using testing::log_record_body;
using testing::stored_log_record;
using testing::temporary_folder;

// The page is compared character by character, so a change to the style or headings of the
// generated page has to be made here too. The adjacent literals join without line breaks.
constexpr std::string_view html_head =
    "<!DOCTYPE html><html><head><style>table {font-family: arial, sans-serif;border-collapse: collapse;width: 100%;}"
    "td, th {border: 1px solid #dddddd;text-align: left;padding: 8px;}tr:nth-child(even) {background: #ddeedd;}"
    "</style></head><body><h2>Unit log entries</h2><table><tr><th>Log number</th><th>Retrieved date</th>"
    "<th>Entry</th></tr>";
constexpr std::string_view html_tail = "</table> </body> </html>";

// Takes the progress of both loading and page building into one list, so a single object can be
// passed to either.
class recording_handler final : public unit_log_retrieve_event_handler, public unit_log_html_get_event_handler {
public:
    void retrieve_update(std::int32_t status) override { record(status); }
    void html_get_update(std::int32_t percent) override { record(percent); }
    // Empties the list as it returns it, so each check sees only what was reported since the last
    // one.
    std::vector<std::int32_t> taken()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(values_, {});
    }

private:
    void record(std::int32_t value)
    {
        const std::lock_guard lock(mutex_);
        values_.push_back(value);
    }
    std::mutex mutex_;  // guards values_: file operations report from the thread pool
    std::vector<std::int32_t> values_;
};

// The record has type 31 and ticks of ten times the number, so number 1 decodes to "10:UNIT ARMED
// REMOTELY". The default description differs from that on purpose: it shows whether a text was
// kept or decoded anew.
unit_log_entry stored_entry(std::uint32_t number, std::string date = "2026-12-21 10:00:00", std::string description = "old text")
{
    const byte_vector body = log_record_body(number, 31, number * 10, {});
    return unit_log_entry{number, number * 10, std::move(date), std::move(description), base64::encode(body)};
}

// Builds the content in memory, so merging can be tried without going through a file. The display
// name is the same whatever the type.
unit_log_content content_of(std::int32_t unit_type, std::uint32_t serial, std::vector<unit_log_entry> entries)
{
    unit_log_content content;
    content.unit_type = unit_type;
    content.unit_display_name = "VANTOR";
    content.unit_serial_number = serial;
    content.log_entries = std::move(entries);
    return content;
}

void write_text(const std::filesystem::path& path, std::string_view text)
{
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the caller loads the file. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be read gives an empty string, the same as an empty file.
std::string read_text(const std::filesystem::path& path)
{
    const auto bytes = atomic_file::read(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class UnitLogFileTest : public ::testing::Test {
protected:
    debug_log dbg;
    temporary_folder folder;
    recording_handler handler;
    unit_log log{dbg, 3, "VANTOR", 6};
};

TEST_F(UnitLogFileTest, EmptyLogSavesAnEmptyListAndLoadsBackNothing)
{
    const auto file = folder / "empty.skl";
    EXPECT_EQ(log.save_log(file).wait(), 0);
    EXPECT_EQ(read_text(file),
              R"({"file_version":1,"unit_type":3,"unit_display_name":"VANTOR","unit_serial_number":6,"log_entries":[]})");
    EXPECT_EQ(log.load_log_file(file, &handler).wait(), 0);
    // Reading and checking report 0, 10 and 20; with no entries to merge, only the closing 100
    // follows.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 10, 20, 100}));
    EXPECT_EQ(log.default_log_file_name_get(), "skorvan_unit_log_VANTOR_serial_6");
}

TEST_F(UnitLogFileTest, SavedRecordsLoadIntoAnotherCopyOfTheSameUnitsLogOnce)
{
    // The numbers are out of order so that the comparison further down shows that saving and
    // loading do not sort.
    for (const std::uint32_t n : {4u, 2u, 9u}) {
        log.log_data_merge(stored_log_record(n, 18, n));
    }
    const auto file = folder / "unit.skl";
    ASSERT_EQ(log.save_log(file).wait(), 0);

    unit_log copy(dbg, 3, "VANTOR", 6);
    EXPECT_EQ(copy.load_log_file(file, &handler).wait(), 3);
    // Merging covers the range from 20 to 100: with three entries the steps are 20 + 80 * n / 3,
    // cut to 46, 73 and 100. The second 100 is the closing report.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 10, 20, 46, 73, 100, 100}));
    EXPECT_EQ(copy.log_entries(), log.log_entries());  // file order, dates and texts kept
    // The result is the number of entries added, so loading what the log already holds gives 0. No
    // handler is needed.
    EXPECT_EQ(copy.load_log_file(file, nullptr).wait(), 0);
    EXPECT_EQ(log.load_log_file(file, nullptr).wait(), 0);

    const auto content = unit_log::load_log_file_content(file, &handler).wait();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->unit_serial_number, 6u);
    EXPECT_EQ(content->log_entries.size(), 3u);
    // Only the reading is done here, so the reports stop at 20 and nothing is merged.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 10, 20}));
}

// A file to load, the result and the reports it must give. How far the reports get tells where
// loading stopped: a missing file ends after 0, one that cannot be parsed or lacks what is needed
// after 10, and one for another unit after 20. The last report is the result less 4: -1 goes with
// -5, -2 with -6 and -3 with -7.
struct load_case {
    const char* name;
    std::string text;  // none written when empty: the file is missing
    std::int32_t result;
    std::vector<std::int32_t> statuses;
};

TEST_F(UnitLogFileTest, FilesOfOtherUnitsOrUnreadableFilesAddNothing)
{
    const std::string other_serial =
        R"({"file_version":1,"unit_type":3,"unit_display_name":"VANTOR","unit_serial_number":5,"log_entries":[]})";
    const std::string other_address =
        R"({"file_version":1,"unit_type":4,"unit_display_name":"VANTOR","unit_serial_number":6,"log_entries":[]})";
    const std::vector<load_case> cases{
        {"other serial number", other_serial, -3, {0, 10, 20, -7}},
        {"unit moved to another address", other_address, -2, {0, 10, 20, -6}},
        {"missing file", "", -1, {0, -5}},
        {"not JSON", "{\"unit_type\":", -1, {0, 10, -5}},
        {"no entry list", R"({"unit_type":3,"unit_serial_number":6})", -1, {0, 10, -5}},
        {"entries of the wrong kind", R"({"unit_type":3,"unit_serial_number":6,"log_entries":[{"log_number":"x"}]})", -1,
         {0, 10, -5}},
        {"a JSON array", "[]", -1, {0, 10, -5}},
    };
    for (const auto& c : cases) {
        const auto file = folder / "case.skl";
        // The cases share one path, so the previous file has to go, or the missing file case would
        // load it.
        std::filesystem::remove(file);
        if (!c.text.empty()) {
            write_text(file, c.text);
        }
        EXPECT_EQ(log.load_log_file(file, &handler).wait(), c.result) << c.name;
        EXPECT_EQ(handler.taken(), c.statuses) << c.name;
    }
    EXPECT_EQ(log.log_entry_count(), 0u);
}

TEST_F(UnitLogFileTest, MergingRedecodesTextsSkipsKnownAndBrokenRecordsAndChecksTheUnit)
{
    log.log_data_merge(stored_log_record(2, 18, 20));
    // Keeps a new number but data that cannot be decoded, so it is skipped for its content and not
    // as a repeat.
    unit_log_entry broken = stored_entry(8);
    broken.log_data = "not base64!";
    const auto content = content_of(3, 6, {stored_entry(1, "yesterday"), stored_entry(2), broken, stored_entry(3)});
    EXPECT_EQ(log.log_content_merge(content, &handler).wait(), 2);
    // Skipped records count as progress too: four records give steps of 20, although only two are
    // added.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{40, 60, 80, 100, 100}));
    const auto entries = log.log_entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].log_number, 1u);
    EXPECT_EQ(entries[1].log_description, "10:UNIT ARMED REMOTELY");  // the current decoder's text
    EXPECT_EQ(entries[1].download_date, "yesterday");                 // the file's date
    EXPECT_EQ(entries[2].log_number, 3u);

    EXPECT_EQ(log.log_content_merge(content_of(3, 7, {stored_entry(5)}), &handler).wait(), unit_log::load_other_serial);
    EXPECT_EQ(log.log_content_merge(content_of(1, 6, {stored_entry(5)}), &handler).wait(), unit_log::load_other_unit_type);
    // The unit is checked before any record is looked at, so each refused merge reports its error
    // and no progress.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{-7, -6}));
    EXPECT_EQ(log.log_entry_count(), 3u);
}

TEST_F(UnitLogFileTest, AFailedSaveLeavesTheEarlierFileWhole)
{
    const auto file = folder / "unit.skl";
    ASSERT_EQ(log.save_log(file).wait(), 0);
    const std::string before = read_text(file);
    log.log_data_merge(stored_log_record(1, 18, 1));
    {
        // The fault lasts only for this block. It strikes the write step, and the earlier file
        // must survive it unchanged.
        const scoped_file_write_fault fault([](file_write_step step) { return step == file_write_step::write; });
        EXPECT_EQ(log.save_log(file).wait(), unit_log::save_failed);
    }
    EXPECT_EQ(read_text(file), before);
    // Saving does not create a missing folder; it fails with the same result.
    EXPECT_EQ(log.save_log(folder / "missing-folder" / "unit.skl").wait(), unit_log::save_failed);
}

class UnitLogHtmlTest : public UnitLogFileTest {
protected:
    std::string row(std::uint32_t number, std::string_view date, std::string_view text)
    {
        return "<tr><td>" + std::to_string(number) + "</td><td>" + std::string(date) + "</td><td>" + std::string(text) +
               "</td></tr>";
    }
};

TEST_F(UnitLogHtmlTest, RowsAreSortedWithGapRowsForDroppedNumbers)
{
    const std::string date = "2026-12-21 10:00:00";
    ASSERT_EQ(log.log_content_merge(content_of(3, 6, {stored_entry(7), stored_entry(3), stored_entry(4)}), nullptr).wait(), 3);
    // The numbering is taken to start at 0, so a log whose lowest number is 3 gets a gap row for 0
    // - 2. The entries go in as 7, 3, 4, so the order of the rows comes from the page and not from
    // the log.
    const std::string expected = std::string(html_head) + "<tr><td>{0 - 2 dropped}</td><td/><td/></tr>" +
                                 row(3, date, "30:UNIT ARMED REMOTELY") + row(4, date, "40:UNIT ARMED REMOTELY") +
                                 "<tr><td>{5 - 6 dropped}</td><td/><td/></tr>" + row(7, date, "70:UNIT ARMED REMOTELY") +
                                 std::string(html_tail);
    EXPECT_EQ(log.log_html_page_get(&handler), expected);
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 100}));
}

TEST_F(UnitLogHtmlTest, EmptyLogIsTheHeadAndTheTail)
{
    EXPECT_EQ(log.log_html_page_get(&handler), std::string(html_head) + std::string(html_tail));
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 100}));
    EXPECT_EQ(log.log_html_page_get(nullptr), std::string(html_head) + std::string(html_tail));
}

TEST_F(UnitLogHtmlTest, ProgressEveryHundredEntries)
{
    std::vector<unit_log_entry> entries;
    // The numbers start at 0 because a start at 1 would already put a gap row on the page.
    for (std::uint32_t n = 0; n < 250; ++n) {
        entries.push_back(stored_entry(n));
    }
    ASSERT_EQ(log.log_content_merge(content_of(3, 6, entries), nullptr).wait(), 250);
    const std::string page = log.log_html_page_get(&handler);
    // After 100 of 250 entries 40 percent is reported, after 200 it is 80, and the end gives 100.
    EXPECT_EQ(handler.taken(), (std::vector<std::int32_t>{0, 40, 80, 100}));
    EXPECT_EQ(page.find("dropped"), std::string::npos);
}

TEST_F(UnitLogHtmlTest, TextsFromAFileAreEscaped)
{
    const auto file = folder / "hostile.skl";
    // The date is free text that a load keeps as it stands in the file, so markup in it reaches
    // the page unless the page escapes it. The log number 0 avoids a gap row.
    write_text(file, R"({"unit_type":3,"unit_serial_number":6,"log_entries":[{"log_number":0,"system_ticks":0,)"
                     R"("download_date":"<script src=\"http://example.invalid/x.js\"></script>&'","log_description":"<b>",)"
                     R"("log_data":")" + base64::encode(log_record_body(0, 31, 0, {})) + R"("}]})");
    ASSERT_EQ(log.load_log_file(file, nullptr).wait(), 1);
    const std::string page = log.log_html_page_get(nullptr);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // All five special characters are covered: the two angle brackets, the double quote, the
    // ampersand and the apostrophe. An ampersand replaced last would spoil the other four.
    EXPECT_NE(page.find("&lt;script src=&quot;http://example.invalid/x.js&quot;&gt;&lt;/script&gt;&amp;&#39;"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

}  // namespace
}  // namespace Skorvan
