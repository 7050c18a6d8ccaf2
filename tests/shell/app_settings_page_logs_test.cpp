// Unit log files opened on the settings page: one viewer per file in the page's own navigation
// view, chosen by item, each closed on its own.
#include "shell/app_settings_page_rig.h"

#include "devices/unit_log_test_records.h"
#include "model/base64.h"
#include "model/json_record.h"
#include "support/recording_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::app_settings_page_rig;

// The text of a log file with two entries, numbered 1 and 2, each carrying its record body as
// base64 inside the JSON. The fixture writes it whole and the truncation test cuts the same text
// short.
std::string log_file_text()
{
    unit_log_content content;
    content.unit_type = 2;
    content.unit_display_name = "BRANNOCK";
    content.unit_serial_number = 40961;
    for (const std::uint32_t n : {1u, 2u}) {
        unit_log_entry entry;
        entry.log_number = n;
        entry.download_date = "2026-05-01 21:30:00";
        entry.log_data = base64::encode(testing::log_record_body(n, 18, n, {}));
        content.log_entries.push_back(entry);
    }
    return to_json_text(to_json_value(content));
}

// The order of the fields matters: `file` is built from `documents`, so the folder must be
// declared above it. The constructor body runs once both exist, and the temporary stream closes at
// the end of that statement, so the file is complete on disk before a test opens it.
class AppSettingsPageLogs : public ::testing::Test {
protected:
    AppSettingsPageLogs() { std::ofstream(file, std::ios::binary) << log_file_text(); }

    // Picks the file, reads it and lets the new viewer merge and render.
    void open_log(const std::filesystem::path& picked)
    {
        rig.pickers.script_open(picked);
        // The returned completion is dropped because nothing moves until the queues are run. Tests
        // judge the outcome by the items, views and dialogs it leaves behind.
        static_cast<void>(rig.page->load_log_pressed());
        rig.finish();
    }

    // Takes the position of an item in the navigation view, which shifts when an earlier item is
    // removed. The result is null if the page there is not a log viewer, and it does not keep the
    // viewer alive.
    unit_log_view_page* viewer(std::size_t index) const
    {
        return dynamic_cast<unit_log_view_page*>(rig.view.host.item_page(index).contract);
    }

    app_settings_page_rig rig;
    testing::temporary_folder documents;
    std::filesystem::path file = documents / "skorvan_unit_log_BRANNOCK_serial_40961.skl";
};

TEST_F(AppSettingsPageLogs, AnOpenedLogGetsAnItemOfItsOwnThatIsNotSelected)
{
    open_log(file);

    ASSERT_EQ(rig.pickers.open_requests().size(), 1u);
    EXPECT_THAT(rig.pickers.open_requests()[0].file_type_filter, ElementsAre(".skl"));
    ASSERT_EQ(rig.view.host.items().size(), 1u);
    const navigation_item& item = rig.view.host.items()[0];
    EXPECT_EQ(item.text, "BRANNOCK (40961)");
    EXPECT_EQ(item.icon_glyph, U'\uF584');
    EXPECT_FALSE(item.header.has_value());
    EXPECT_EQ(rig.view.host.shown_page(), nullptr);
    ASSERT_NE(viewer(0), nullptr);
    // `views` is indexed by order of creation, not by item position. The two agree here because
    // only one viewer was made.
    EXPECT_EQ(rig.viewers.views[0]->statuses.back(), "Done.");
    EXPECT_TRUE(rig.dialogs.shown().empty());
}

TEST_F(AppSettingsPageLogs, TwoViewersOfOneFileAreTwoItemsAndClosingTheShownOneRemovesOnlyItsOwn)
{
    EXPECT_EQ(rig.view.log_viewers_visible, false) << "no room is taken by an empty list of viewers";
    open_log(file);
    open_log(file);
    EXPECT_EQ(rig.view.log_viewers_visible, true);
    ASSERT_EQ(rig.view.host.items().size(), 2u);
    EXPECT_EQ(rig.view.host.items()[0].text, rig.view.host.items()[1].text);
    unit_log_view_page* const first = viewer(0);
    // Held weakly so that the test itself does not keep the viewer alive and hide a leak when it
    // closes.
    const std::weak_ptr<unit_log_view_page> second = viewer(1)->shared_from_this();

    rig.page->Nav_view_SelectionChanged(1);
    EXPECT_EQ(rig.view.host.shown_page(), second.lock().get());
    EXPECT_EQ(rig.view.headers.back(), std::nullopt);

    // The recording view stays in the factory after its viewer closes, so `views[1]` remains valid
    // while the item at index 1 is gone.
    rig.viewers.views[1]->press_close();
    ASSERT_EQ(rig.view.host.items().size(), 1u);
    EXPECT_EQ(viewer(0), first);
    EXPECT_EQ(rig.view.host.shown_page(), nullptr);
    EXPECT_EQ(rig.view.shown_pages.back(), nullptr);  // the content area is emptied
    EXPECT_TRUE(second.expired()) << "the closed viewer is destroyed and let go";
    EXPECT_TRUE(rig.viewers.views[0]->handlers.close_pressed) << "the other viewer is untouched";

    // A viewer that is not shown is destroyed as well when it closes.
    const std::weak_ptr<unit_log_view_page> last = first->shared_from_this();
    EXPECT_EQ(rig.view.log_viewers_visible, true);
    rig.viewers.views[0]->press_close();
    EXPECT_TRUE(rig.view.host.items().empty());
    EXPECT_EQ(rig.view.log_viewers_visible, false);
    EXPECT_TRUE(last.expired());
    // The view outlives its viewer, so it can still be asked whether the handler was cleared.
    EXPECT_FALSE(rig.viewers.views[0]->handlers.close_pressed);
}

TEST_F(AppSettingsPageLogs, ClosingAViewerWhileItMergesLeavesNothingBehind)
{
    rig.pickers.script_open(file);
    static_cast<void>(rig.page->load_log_pressed());
    rig.work.run_one();  // the file is read; the viewer's merge waits
    // Delivers the read result to the page, which adds the viewer. `finish` would not do here, as
    // it would also run the merge.
    rig.ui.run_until_idle();
    ASSERT_EQ(rig.view.host.items().size(), 1u);
    rig.page->Nav_view_SelectionChanged(0);

    EXPECT_EQ(rig.view.log_viewers_visible, true);
    rig.viewers.views[0]->press_close();
    EXPECT_TRUE(rig.view.host.items().empty());
    EXPECT_EQ(rig.view.log_viewers_visible, false);
    // The merge still queued runs only now, after its viewer was closed, and must not report any
    // status to the view.
    rig.finish();
    EXPECT_TRUE(rig.viewers.views[0]->statuses.empty());
}

TEST_F(AppSettingsPageLogs, ATruncatedLogFileCannotBeOpened)
{
    const std::string text = log_file_text();
    const auto truncated = documents / "truncated.skl";
    // Half of a JSON document lacks its closing brackets, so it cannot be parsed.
    std::ofstream(truncated, std::ios::binary) << text.substr(0, text.size() / 2);
    open_log(truncated);

    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    EXPECT_EQ(rig.dialogs.shown()[0].title, "Open failed");
    EXPECT_EQ(rig.dialogs.shown()[0].content, "Unable to open the log file.");
    EXPECT_EQ(rig.dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_TRUE(rig.view.host.items().empty());
}

TEST_F(AppSettingsPageLogs, ThePageTellsThePageShownInItsOwnViewWhenItIsShownOrHidden)
{
    testing::page_journal journal;
    testing::recording_page inner("inner", journal);
    // The host is given a plain pointer to `inner`, which lives on this test's stack.
    rig.view.host.insert_item(0, navigation_item{"inner_item", "inner", "", 0, std::nullopt}, navigation_page{&inner, nullptr});
    rig.page->Nav_view_SelectionChanged(0);
    rig.page->becomes_inactive();
    rig.page->becomes_active();
    EXPECT_THAT(journal, ElementsAre("inner.active", "inner.inactive", "inner.active"));
    // `inner` is destroyed before the fixture's rig, so its item has to leave the host first. The
    // journal has already been checked by then.
    rig.view.host.remove_item(0);
}

}  // namespace
}  // namespace Skorvan
