// The unit log viewer against a recording view, with its background work held on a test executor
// and its posts run by a manual UI thread.
#include "unit_pages/unit_log_view_page.h"

#include "devices/unit_log_test_records.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "support/manual_executor.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"
#include "unit_pages/recording_unit_log_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::log_record_body;

constexpr std::uint8_t radio_chipset_reset = 18;

// Ticks are ten times the number, so record 2 shows as "20:". The number and ticks are also
// encoded in log_data, from which the viewer takes its text.
unit_log_entry stored_entry(std::uint32_t log_number)
{
    unit_log_entry entry;
    entry.log_number = log_number;
    entry.system_ticks = log_number * 10;
    entry.download_date = "2026-05-01 21:30:00";
    // Deliberately unlike what log_data decodes to, so a test can tell whether the page shows the
    // stored text or decodes the record afresh.
    entry.log_description = "a text from an older decoder";
    entry.log_data = base64::encode(log_record_body(log_number, radio_chipset_reset, log_number * 10, {}));
    return entry;
}

// Entries keep the order given, so a test can hand over an unsorted file.
unit_log_content log_file(std::vector<std::uint32_t> numbers)
{
    unit_log_content content;
    content.unit_type = 2;
    content.unit_display_name = "BRANNOCK";
    content.unit_serial_number = 40961;
    for (const std::uint32_t n : numbers) {
        content.log_entries.push_back(stored_entry(n));
    }
    return content;
}

// The settings page's part: a closed viewer is destroyed and let go.
class closing_host final : public unit_log_view_page_events {
public:
    void unit_log_view_page_close(unit_log_view_page& page) override
    {
        ++closes;
        // destroy() comes first, while held still owns the page. The reset may drop the last
        // owner, so page must not be used after it.
        page.destroy();
        if (held.get() == &page) {
            held.reset();
        }
    }

    std::shared_ptr<unit_log_view_page> held;
    int closes = 0;
};

class UnitLogViewPageTest : public ::testing::Test {
protected:
    void open(unit_log_content content)
    {
        // No other owner is kept here, so once the host lets go, only the background work can keep
        // the page alive.
        host.held = unit_log_view_page::create(dbg, std::move(content), host, view, ui, work);
    }

    // Everything the background work does, then everything it posted.
    void finish()
    {
        // The work goes first because it is what fills the UI queue; the other way round, its
        // posts would be left unrun.
        work.run_all();
        ui.run_until_idle();
    }

    // ui is built on clock, so clock comes first. host comes last and is therefore destroyed
    // first, which releases a page still held while the view, executor and dispatcher it was given
    // exist.
    debug_log dbg;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    testing::manual_executor work;
    testing::recording_unit_log_view view;
    closing_host host;
};

TEST_F(UnitLogViewPageTest, MergesRendersAndShowsTheFileWithTheCurrentDecodersTexts)
{
    open(log_file({1, 2, 3}));
    EXPECT_EQ(host.held->get_display_name(), "BRANNOCK (40961)");
    EXPECT_EQ(host.held->get_sort_value(), 0);
    EXPECT_TRUE(view.statuses.empty());  // nothing runs until the background task does

    finish();

    // Three records give three merging steps and a closing 100%; the empty log in the next test
    // gives just the closing one.
    EXPECT_THAT(view.statuses, ElementsAre("Merging 46%", "Merging 73%", "Merging 100%", "Merging 100%", "Generating 0%",
                                           "Generating 100%", "Preparing view, please wait...", "Done."));
    ASSERT_EQ(view.shown_html.size(), 1u);
    EXPECT_THAT(view.shown_html[0], HasSubstr("<tr><td>1</td><td>2026-05-01 21:30:00</td><td>10:Radio chipset reset.</td></tr>"));
    // Numbering counts from 0, so a file that starts at record 1 lacks exactly one: the gap runs
    // from 0 to 0.
    EXPECT_THAT(view.shown_html[0], HasSubstr("{0 - 0 dropped}"));
    EXPECT_THAT(view.shown_html[0], Not(HasSubstr("older decoder")));
}

TEST_F(UnitLogViewPageTest, AnEmptyLogShowsTheHeadWithAnEmptyTable)
{
    open(log_file({}));
    finish();

    EXPECT_THAT(view.statuses, ElementsAre("Merging 100%", "Generating 0%", "Generating 100%",
                                           "Preparing view, please wait...", "Done."));
    ASSERT_EQ(view.shown_html.size(), 1u);
    // The table closes straight after its header row, which rules out both record rows and a
    // dropped row.
    EXPECT_THAT(view.shown_html[0], HasSubstr("<th>Entry</th></tr></table> </body> </html>"));
}

TEST_F(UnitLogViewPageTest, NumberingGapsShowTheDroppedRows)
{
    // Out of order on purpose: the page has to sort by number before it can find the gaps 0 to 2
    // and 5 to 6.
    open(log_file({7, 3, 4}));
    finish();

    ASSERT_EQ(view.shown_html.size(), 1u);
    const std::string& html = view.shown_html[0];
    const auto first_gap = html.find("{0 - 2 dropped}");
    const auto second_gap = html.find("{5 - 6 dropped}");
    // npos is the largest size_t, so without these checks a missing second gap would still pass as
    // coming after record 4.
    ASSERT_NE(first_gap, std::string::npos);
    ASSERT_NE(second_gap, std::string::npos);
    EXPECT_LT(first_gap, html.find("<td>3</td>"));
    EXPECT_LT(html.find("<td>4</td>"), second_gap);
    EXPECT_LT(second_gap, html.find("<td>7</td>"));
}

TEST_F(UnitLogViewPageTest, ARecordThatIsNotBase64IsLeftOutAndThePageStaysClosable)
{
    auto content = log_file({1, 2});
    // Spoils record 1 only. Record 2, with its 20 ticks, has to come through, and the viewer must
    // still reach "Done.".
    content.log_entries[0].log_data = "** not base64 **";
    open(std::move(content));
    finish();

    EXPECT_EQ(view.statuses.back(), "Done.");
    ASSERT_EQ(view.shown_html.size(), 1u);
    EXPECT_THAT(view.shown_html[0], HasSubstr("20:Radio chipset reset."));
    EXPECT_THAT(view.shown_html[0], Not(HasSubstr("<td>1</td>")));

    view.press_close();
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.held, nullptr);
}

TEST_F(UnitLogViewPageTest, ClosedWhileMergingItIsFreedOnceTheWorkEndsAndReachesNoWidget)
{
    open(log_file({1, 2, 3}));
    // Weak, so the test can watch the page's lifetime without extending it.
    const std::weak_ptr<unit_log_view_page> page = host.held;
    view.press_close();
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(view.handlers.close_pressed);  // the widgets call the page no more
    EXPECT_FALSE(page.expired()) << "the held merge still owns the page";

    // The merge and the rendering run on a thread of their own, as on the pool.
    std::thread([&] { work.run_all(); }).join();
    // The thread has been joined, so whatever it posted is already queued. Running it here shows
    // that late posts leave the closed view alone.
    ui.run_until_idle();

    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(view.statuses.empty());
    EXPECT_TRUE(view.shown_html.empty());
}

TEST_F(UnitLogViewPageTest, ClosingTwiceAsksTheHostOnce)
{
    open(log_file({1}));
    // A second owner, because the host lets go of the page during the first press and the second
    // press still needs a live object.
    const auto page = host.held;
    page->close_log_pressed();
    page->close_log_pressed();
    EXPECT_EQ(host.closes, 1);
    // Runs the work that was still waiting when the page closed; it must not bring a status to the
    // view.
    finish();
    EXPECT_TRUE(view.statuses.empty());
}

}  // namespace
}  // namespace Skorvan
