/*
 * Checks how report rows are split into pages, from the row count of one body up to a whole print
 * job. The fixture joins a print helper, a report host and a scripted print manager to recording
 * views; print() starts a job and paginates it, and the tests then read what each view was told to
 * show. The host keeps its pages after the job, which keeps the views alive for those checks.
 * Smaller tests at the end cover the page frame, the body and the table of report jobs without a
 * print job.
 */
#include "printing/report_paging.h"

#include "printing/captured_log.h"
#include "printing/print_body_reports.h"
#include "printing/recording_report_views.h"
#include "printing/report_test_host.h"
#include "support/recording_print_canvas.h"
#include "support/scripted_print_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::wiring_connection;
using testing::grid_geometry;
using testing::recording_body_view;
using testing::recording_print_canvas;
using testing::recording_report_view;
using testing::recording_report_view_factory;
using testing::scripted_print_manager;
using testing::scripted_print_task_options;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Names run from P1, so row index 20 is "P21" and a test can tell from one name where a slice
// begins or ends.
std::vector<std::shared_ptr<wiring_connection>> wiring_rows(int count)
{
    std::vector<std::shared_ptr<wiring_connection>> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<wiring_connection>();
        row->set_position_name("P" + std::to_string(i + 1));
        rows.push_back(row);
    }
    return rows;
}

struct rows_per_page_case {
    grid_geometry geometry;
    std::int32_t rows;
};

class rows_per_page_test : public ::testing::TestWithParam<rows_per_page_case> {};

// The count is (grid height - header height) / row height, cut to a whole number. It can be zero
// or negative, so it is not yet the number of rows to put on a page.
TEST_P(rows_per_page_test, is_the_room_below_the_header_in_whole_rows)
{
    debug_log log;
    print_body_wiring_report body(log, std::make_unique<recording_body_view>(GetParam().geometry));
    EXPECT_EQ(body.visible_rows_count(), GetParam().rows);
}

// Cutting toward zero and rounding down differ only below zero: a height of 30 gives 0 and not -1,
// and a height of 10 gives -1 and not -2. A row height of 0 needs a case of its own, as the
// division has no usable result.
INSTANTIATE_TEST_SUITE_P(report_grid_body, rows_per_page_test,
                         ::testing::Values(rows_per_page_case{{600, 40, 28}, 20},   // 560 / 28
                                           rows_per_page_case{{600, 40, 30}, 18},   // 18.67 truncated
                                           rows_per_page_case{{40, 40, 28}, 0},     // the header alone
                                           rows_per_page_case{{30, 40, 28}, 0},     // -0.36 truncated toward zero
                                           rows_per_page_case{{10, 40, 28}, -1},    // -1.07
                                           rows_per_page_case{{600, 40, 0}, 0}));   // no row height at all

// One wiring report job of `row_count` rows printed through the pipeline with report views.
class report_job_test : public ::testing::Test {
protected:
    // The rows must be in the host before pagination, because the host asks for pages by their
    // number. A test that wants another geometry sets it before this call, since each body view
    // copies the geometry when it is made.
    void print(int row_count, print_helper_print_ids id = PRINT_ID_WIRING_REPORT)
    {
        host.rows = wiring_rows(row_count);
        helper.register_for_printing();
        helper.show_print_ui("Skorvan Wiring report", id, [] {});
        scripted_print_task_options options;
        printing.document().paginate_with(options);
    }

    std::vector<std::string> page_numbers() const
    {
        std::vector<std::string> texts;
        for (const auto* view : views.report_views) {
            texts.push_back(view->page_number);
        }
        return texts;
    }

    // Counts what the views show now, not what they once showed, so a page that has let go of its
    // rows counts as 0.
    std::vector<std::size_t> rows_per_page() const
    {
        std::vector<std::size_t> counts;
        for (const auto* view : views.body_views) {
            counts.push_back(view->shown.rows.size());
        }
        return counts;
    }

    // The order of these fields matters: host and helper keep references to those above them, and
    // members are destroyed in reverse, so the helper goes first and the log last.
    debug_log log = testing::make_stderr_log();
    recording_report_view_factory views;
    recording_print_canvas canvas;
    testing::report_test_host<wiring_connection> host{log, views, {}, "Summer gala, Lakeside, Acme, 2024-07-01"};
    scripted_print_manager printing;
    print_helper helper{log, canvas, host, printing};
};

TEST_F(report_job_test, forty_five_rows_at_twenty_a_page_give_three_numbered_pages)
{
    views.geometry = {600, 40, 28};
    print(45);

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(3));
    // 45 rows at 20 a page give 20 + 20 + 5. The total in "Page 1 of 3" is known only after the
    // last page is made, so numbering comes as a later step.
    EXPECT_THAT(rows_per_page(), ElementsAre(20U, 20U, 5U));
    EXPECT_THAT(page_numbers(), ElementsAre("Page 1 of 3", "Page 2 of 3", "Page 3 of 3"));
    // Consecutive slices in view order.
    EXPECT_EQ(views.body_views[1]->shown.rows.front().front(), "P21");
    EXPECT_EQ(views.body_views[2]->shown.rows.back().front(), "P45");
}

TEST_F(report_job_test, rows_filling_exactly_two_pages_give_no_third)
{
    views.geometry = {600, 40, 28};
    // 40 is exactly 2 x 20, the case where an off-by-one in the test for a further page would add
    // an empty third one.
    print(40);

    EXPECT_THAT(rows_per_page(), ElementsAre(20U, 20U));
    EXPECT_THAT(page_numbers(), ElementsAre("Page 1 of 2", "Page 2 of 2"));
}

TEST_F(report_job_test, an_empty_view_gives_no_page)
{
    print(0);

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(0));
    // The host returns null before it makes a page, so no view exists either.
    EXPECT_TRUE(views.report_views.empty());
}

TEST_F(report_job_test, a_page_too_small_for_a_row_still_takes_one)
{
    // The room is 30 - 40 = -10, which gives 0 visible rows. Taking none would never use up the
    // rows, so each page takes one and logs a line: 3 rows, 3 pages, 3 lines.
    views.geometry = {30, 40, 28};
    testing::captured_log captured;
    print(3);
    const auto lines = captured.lines();

    EXPECT_THAT(rows_per_page(), ElementsAre(1U, 1U, 1U));
    EXPECT_THAT(page_numbers(), ElementsAre("Page 1 of 3", "Page 2 of 3", "Page 3 of 3"));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_THAT(lines.front(), HasSubstr("printing one"));
}

TEST_F(report_job_test, a_page_holds_its_frame_texts_and_the_wiring_body_serves_both_reports)
{
    print(1, PRINT_ID_OBSOLETE_WIRING_REPORT);

    ASSERT_EQ(views.report_views.size(), 1U);
    EXPECT_EQ(views.report_views[0]->title, "Obsolete Cue wiring");
    EXPECT_EQ(views.report_views[0]->description, "Summer gala, Lakeside, Acme, 2024-07-01");
    EXPECT_EQ(views.report_views[0]->bodies_added, 1);
    // The obsolete report differs in its title but uses the same body type as the wiring report.
    EXPECT_NE(dynamic_cast<print_body_wiring_report*>(host.pages[0]->get_body()), nullptr);
    EXPECT_EQ(views.report_views[0]->page_number, "Page 1 of 1");
}

TEST_F(report_job_test, a_page_that_leaves_the_canvas_lets_go_of_its_rows)
{
    print(3);
    auto* body = dynamic_cast<print_body_wiring_report*>(host.pages[0]->get_body());
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->data_list().size(), 3U);
    const std::weak_ptr<wiring_connection> first_row = host.rows.front();

    // Clearing the state takes the pages off the canvas, but host.pages still owns them, so body
    // stays valid to look at. The host's own rows are dropped next; the weak pointer then expires
    // only if neither page nor view holds a row.
    helper.clear_state();
    host.rows.clear();

    EXPECT_TRUE(body->data_list().empty());
    EXPECT_TRUE(views.body_views[0]->shown.rows.empty());
    EXPECT_TRUE(first_row.expired());
}

TEST_F(report_job_test, a_second_pagination_prints_the_same_pages_again)
{
    views.geometry = {600, 40, 28};
    print(25);
    scripted_print_task_options options;
    // Paginating again must start from the first row. The factory keeps the views of both runs, so
    // 0 and 1 belong to the first and 2 and 3 to the second, which splits 25 rows into 20 and 5.
    printing.document().paginate_with(options);

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(2, 2));
    // The first pagination's pages left the canvas and hold no rows any more.
    EXPECT_THAT(rows_per_page(), ElementsAre(0U, 0U, 20U, 5U));
    EXPECT_EQ(views.body_views[2]->shown.rows.front().front(), "P1");
}

TEST(print_report, shows_its_title_description_and_page_number)
{
    auto view = std::make_unique<recording_report_view>();
    auto* shown = view.get();
    print_report report(std::move(view), "Cue list", "Gala");
    // The page number is given counting from one here, unlike the index the print helper passes to
    // its host.
    report.page_number_set(1, 1);

    EXPECT_EQ(shown->title, "Cue list");
    EXPECT_EQ(shown->description, "Gala");
    EXPECT_EQ(shown->page_number, "Page 1 of 1");
    EXPECT_EQ(report.get_body(), nullptr);
}

TEST(print_body_report, shows_exactly_the_rows_given_in_order)
{
    debug_log log;
    auto view = std::make_unique<recording_body_view>();
    auto* shown = view.get();
    print_body_wiring_report body(log, std::move(view));
    // The headers are shown as soon as the body is built, before it has data, so an empty report
    // still has its nine columns.
    EXPECT_EQ(shown->shown.headers.size(), 9U);
    EXPECT_TRUE(shown->shown.rows.empty());

    body.set_data(wiring_rows(5));
    ASSERT_EQ(shown->shown.rows.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown->shown.rows[i].front(), "P" + std::to_string(i + 1));
    }

    body.set_data({});
    EXPECT_TRUE(shown->shown.rows.empty());
}

TEST(report_jobs, every_report_id_has_its_titles_and_no_other_id_has_a_report)
{
    EXPECT_EQ(report_jobs().size(), 8U);
    const report_job* cues = find_report_job(PRINT_ID_CUE_LIST_REPORT);
    ASSERT_NE(cues, nullptr);
    EXPECT_EQ(cues->job_title, "Skorvan Cues report");
    EXPECT_EQ(cues->page_title, "Cue list");
    // These ids belong to no report, and the null result is what makes the report host offer no
    // page for them.
    for (auto id : {PRINT_ID_NONE, PRINT_ID_WIRING_LABELS, PRINT_ID_POSITION_LABELS, PRINT_ID_SITE_PLAN}) {
        EXPECT_EQ(find_report_job(id), nullptr) << id;
    }
}

}  // namespace
}  // namespace Skorvan
