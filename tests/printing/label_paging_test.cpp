// Label jobs through the print pipeline against the scripted print manager: sheets while labels
// remain, the skipped cells of the first sheet left empty, the test sheet's one page of
// rectangles, borderless printing, and what is logged about the settings.

#include "model/application_settings_utils.h"
#include "printing/captured_log.h"
#include "printing/label_test_host.h"
#include "printing/position_al_j8165.h"
#include "printing/recording_label_views.h"
#include "support/recording_print_canvas.h"
#include "support/scripted_print_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

using DataModels::application_settings;
using DataModels::application_settings_utils;
using testing::scripted_print_task_options;
using ::testing::HasSubstr;

// Runs label jobs from the host through the print helper and the scripted print manager, then
// inspects the sheets the host collected. A test sets up a job or a test sheet, print() registers,
// shows the print UI and paginates once, and cell_texts() turns a sheet into comparable strings.
// The settings, views and log are shared by the whole chain, so a test changes the settings object
// in place. A test that prints twice calls unregister() between the two.
class label_paging_test : public ::testing::Test {
protected:
    // One pagination of the job; the sheets it made.
    const std::vector<std::shared_ptr<avery_page>>& print(print_helper_print_ids id)
    {
        // Registration comes before the UI is shown, and the task and document used below come
        // from that showing.
        helper.register_for_printing();
        helper.show_print_ui("Skorvan labels", id, [] {});
        printing.document().paginate_with(printing.task().options());
        // A reference to the host's own list, not a snapshot: a later pagination changes what the
        // caller sees through it.
        return host.pages;
    }

    // Labels whose content is a position label named by its index.
    void job(avery_sheet_kind sheet, std::size_t count, std::int32_t skip)
    {
        // The index is zero-based and counts labels, not cells, so index 0 is "P1" even when cells
        // are skipped before it.
        host.label_job(sheet, count, skip, [this](std::size_t index) {
            auto content = std::make_unique<position_al_j8165>(views);
            DataModels::position where;
            where.set_position_name("P" + std::to_string(index + 1));
            content->set_data(where, "Gala");
            return content;
        });
    }

    // One string per accepted cell, in filling order: the label's text, "empty" for a skipped cell
    // or "rectangle" on a test sheet.
    static std::vector<std::string> cell_texts(const avery_page& page)
    {
        std::vector<std::string> texts;
        for (const auto& placed : page.placements()) {
            texts.push_back(testing::content_of(*placed.cell));
        }
        return texts;
    }

    // Members are built in the order declared. The host and helper take references to the log,
    // settings, views, canvas and manager, so they must stay below them.
    debug_log log = testing::make_stderr_log();
    std::shared_ptr<application_settings> settings = application_settings_utils::default_settings();
    testing::recording_label_views views;
    testing::recording_print_canvas canvas;
    testing::scripted_print_manager printing;
    testing::label_test_host host{log, *settings, views};
    print_helper helper{log, canvas, host, printing};
};

TEST_F(label_paging_test, labels_fill_sheets_until_none_remain)
{
    job(avery_sheet_kind::l7654, 45, 0);
    const auto& pages = print(PRINT_ID_WIRING_LABELS);

    // 45 labels at 40 to a sheet leave 5 for the second.
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(printing.document().preview_page_counts.back(), 2);
    EXPECT_EQ(pages[0]->placements().size(), 40U);
    EXPECT_EQ(pages[1]->placements().size(), 5U);
    EXPECT_EQ(cell_texts(*pages[1]).back(), "P45");
    EXPECT_EQ(printing.task().options().bordering(), print_bordering::borderless);
}

TEST_F(label_paging_test, the_skipped_cells_of_the_first_sheet_stay_empty)
{
    job(avery_sheet_kind::j8165, 17, 3);
    const auto& pages = print(PRINT_ID_MATERIAL_POSITION_LABELS);

    // 3 skipped cells and 17 labels need 20 cells: 8 + 8 + 4. The first sheet has room for P1 to
    // P5, the second takes P6 to P13 and the third the last four.
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(cell_texts(*pages[0]),
              (std::vector<std::string>{"empty", "empty", "empty", "P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(cell_texts(*pages[1]).front(), "P6");
    EXPECT_EQ(cell_texts(*pages[2]), (std::vector<std::string>{"P14", "P15", "P16", "P17"}));
}

TEST_F(label_paging_test, a_new_pagination_starts_again_from_the_first_label)
{
    job(avery_sheet_kind::j8165, 9, 1);
    print(PRINT_ID_POSITION_LABELS);
    scripted_print_task_options other_paper;
    // A second pagination of the same document, as when the user picks another printer. Labels and
    // skipped cells both start over: 1 + 9 = 10 cells, so P8 and P9 fall on the second sheet
    // again.
    printing.document().paginate_with(other_paper);

    ASSERT_EQ(host.pages.size(), 2U);
    EXPECT_EQ(cell_texts(*host.pages[0]).front(), "empty");
    EXPECT_EQ(cell_texts(*host.pages[1]), (std::vector<std::string>{"P8", "P9"}));
    // One count for each pagination, both 2: sheets from the first run are not added to those of
    // the second.
    EXPECT_EQ(printing.document().preview_page_counts, (std::vector<std::int32_t>{2, 2}));
}

TEST_F(label_paging_test, a_job_without_labels_has_no_page)
{
    job(avery_sheet_kind::l7654, 0, 0);
    // No labels means no sheet at all, rather than one blank sheet, and the preview is told 0
    // pages.
    EXPECT_TRUE(print(PRINT_ID_FIRING_UNIT_LABELS).empty());
    EXPECT_EQ(printing.document().preview_page_counts.back(), 0);
}

TEST_F(label_paging_test, the_test_sheet_is_one_borderless_page_with_a_rectangle_in_every_cell)
{
    for (const char* sheet : {"Avery J8165", "Avery L7654"}) {
        SCOPED_TRACE(sheet);
        host.test_sheet(sheet);
        const auto& pages = print(PRINT_ID_NONE);

        ASSERT_EQ(pages.size(), 1U);
        EXPECT_EQ(pages[0]->name(), sheet);
        // The expected list is as long as the sheet's own capacity, so a cell left out fails as
        // well as a cell with other content.
        EXPECT_EQ(cell_texts(*pages[0]), std::vector<std::string>(static_cast<std::size_t>(pages[0]->labels_per_sheet()),
                                                                  "rectangle"));
        EXPECT_EQ(printing.task().title(), "Skorvan labels");
        EXPECT_EQ(printing.task().options().bordering(), print_bordering::borderless);

        // Shown again (another printer), the sheet is made anew and full again.
        scripted_print_task_options other_paper;
        printing.document().paginate_with(other_paper);
        ASSERT_EQ(host.pages.size(), 1U);
        EXPECT_EQ(host.pages[0]->placements().size(), static_cast<std::size_t>(host.pages[0]->labels_per_sheet()));
        EXPECT_EQ(testing::content_of(*host.pages[0]->placements()[0].cell), "rectangle");
        // print() registers again for the next sheet name, so this registration has to end first.
        helper.unregister();
    }
    // Sheet names are matched with their case, and an unknown name yields null, which callers have
    // to expect.
    EXPECT_EQ(make_avery_page("avery j8165", *settings, views), nullptr);
}

TEST_F(label_paging_test, a_missing_or_broken_settings_record_is_logged_and_printing_goes_on)
{
    // Emptied in place: the host refers to this object, so giving the fixture's pointer a new one
    // would not reach it.
    settings->labels_settings.clear();
    job(avery_sheet_kind::j8165, 3, 0);
    // Capturing must begin before print(), and lines() must end it before the second capture
    // below, because GoogleTest allows one stderr capture at a time.
    testing::captured_log missing;
    ASSERT_EQ(print(PRINT_ID_POSITION_LABELS).size(), 1U);
    EXPECT_THAT(missing.lines(), ::testing::Contains(HasSubstr("no label settings for Avery J8165")));
    helper.unregister();

    auto broken = std::make_shared<DataModels::label_settings>();
    broken->set_label_type("Avery J8165");
    broken->set_row_adj_mm(std::numeric_limits<double>::quiet_NaN());
    settings->labels_settings.add(broken);
    testing::captured_log not_a_number;
    ASSERT_EQ(print(PRINT_ID_POSITION_LABELS).size(), 1U);
    EXPECT_THAT(not_a_number.lines(), ::testing::Contains(HasSubstr("not a number")));
    // The NaN row adjustment counts as none, leaving the sheet's own gap of 0 between rows.
    EXPECT_EQ(host.pages[0]->placements()[0].gap_below, 0.0);
    // Printing never writes the settings.
    EXPECT_TRUE(std::isnan(broken->row_adj_mm()));
}

}  // namespace
}  // namespace Skorvan
