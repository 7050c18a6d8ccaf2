/*
 * Runs print jobs through the helper with a scripted print manager, a recording canvas and a
 * recording host, and checks what each of them saw. A job starts with registering and showing the
 * dialog; the document then paginates. For each page the helper asks the host for it, puts it on
 * the canvas, lays it out and has the host fill it, until the host returns null; then the finished
 * pages are post-processed and counted for the preview. The host's list of made pages is the
 * reference against which canvas, preview and printer are compared. When pagination breaks off,
 * the pages completed so far are kept and one line is logged.
 */
#include "printing/print_helper.h"

#include "printing/captured_log.h"
#include "support/recording_print_canvas.h"
#include "support/scripted_print_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using testing::a4_page_description;
using testing::recording_print_canvas;
using testing::recording_print_page;
using testing::scripted_print_manager;
using testing::scripted_print_task_options;
using ::testing::ElementsAre;

// A host that prints `page_count` recording pages and writes down every call, in order.
class recording_host final : public print_helper_interface {
public:
    explicit recording_host(recording_print_canvas& canvas) : canvas_(canvas) {}

    void print_helper_completed(print_helper&, print_helper_print_ids id, print_task_completion completion) override
    {
        completions.emplace_back(id, completion);
    }

    std::shared_ptr<print_page> print_helper_get_page(print_helper& helper, print_helper_print_ids,
                                                      print_page* previous) override
    {
        calls.push_back(previous == nullptr ? "get first" : "get after " + name_of(previous));
        // A null previous page marks a new pagination, so page names restart at p1. Without the
        // clearing, a second run of a three-page job would find three pages already made and end
        // at once.
        if (previous == nullptr) {
            made.clear();
        }
        // The hook runs after the clearing and before the count is checked, so on the first call
        // of a pagination it sees an empty list.
        if (on_get_page) {
            on_get_page(helper);
        }
        // Null ends the job; with a count of 0 it is the very first answer. The test is for
        // equality, so the count must not drop below the pages already made during a run.
        if (static_cast<int>(made.size()) == page_count) {
            return nullptr;
        }
        // The flag is read when a page is made, so a hook that changes it affects later pages and
        // not those that exist.
        made.push_back(std::make_shared<recording_print_page>(with_body_grid));
        return made.back();
    }

    void print_helper_populate_page(print_helper& helper, print_helper_print_ids, print_page& page, double width,
                                    double height, const print_page_description&, print_page*) override
    {
        calls.push_back("populate " + name_of(&page));
        printable_sizes.emplace_back(width, height);
        // Records whether the page was on the canvas and was the last one laid out when the host
        // was asked to fill it. The empty check must come before back(), which needs an element.
        on_canvas_when_filled.push_back(canvas_.holds(&page) && !canvas_.laid_out_pages.empty() &&
                                        canvas_.laid_out_pages.back() == &page);
        // Runs after the call is written down, so a hook that throws still leaves its "populate"
        // entry.
        if (on_populate) {
            on_populate(helper);
        }
    }

    void print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page& page, std::int32_t index,
                                        std::int32_t count) override
    {
        // The index counts from 0 while names count from 1, so the first of three pages reads "p1
        // 0 of 3".
        calls.push_back("post " + name_of(&page) + " " + std::to_string(index) + " of " + std::to_string(count));
    }

    void print_helper_options_set(print_helper&, print_helper_print_ids id, print_task& task) override
    {
        options_ids.push_back(id);
        if (borderless) {
            task.options().set_bordering(print_bordering::borderless);
        }
    }

    // Finds a page by its address in the current list. A page of an earlier pagination, or one the
    // host did not make, is a "stranger", so a stale pointer shows up in the recorded calls.
    std::string name_of(const print_page* page) const
    {
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i].get() == page) {
                return "p" + std::to_string(i + 1);
            }
        }
        return "stranger";
    }

    int page_count = 0;
    bool with_body_grid = true;
    bool borderless = false;
    // Both hooks may stay empty. They let a test throw, change the host or call the helper in the
    // middle of a pagination.
    std::function<void(print_helper&)> on_get_page;
    std::function<void(print_helper&)> on_populate;

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<recording_print_page>> made;
    std::vector<std::pair<double, double>> printable_sizes;
    std::vector<bool> on_canvas_when_filled;
    std::vector<print_helper_print_ids> options_ids;
    std::vector<std::pair<print_helper_print_ids, print_task_completion>> completions;

private:
    recording_print_canvas& canvas_;
};

// Each test gets a fresh set of these objects, and the helper is not registered until the test or
// paginate() does so.
class print_helper_test : public ::testing::Test {
protected:
    // Registers, shows the dialog for a wiring report and paginates once.
    void paginate(int pages, print_page_description description = a4_page_description(40))
    {
        host.page_count = pages;
        helper.register_for_printing();
        helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
        // The page description reaches the helper through the task options at pagination, not
        // through the dialog, so a test can paginate the same job again at another size.
        scripted_print_task_options options(description);
        printing.document().paginate_with(options);
    }

    debug_log log = testing::make_stderr_log();
    recording_print_canvas canvas;
    recording_host host{canvas};
    scripted_print_manager printing;
    // Declared last because it is built with the other four: it is constructed after them and
    // destroyed before them.
    print_helper helper{log, canvas, host, printing};
};

// Even an empty job reports its count, once, as 0.
TEST_F(print_helper_test, a_job_without_pages_has_a_preview_count_of_zero_and_nothing_to_finish)
{
    paginate(0);

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(0));
    EXPECT_THAT(host.calls, ElementsAre("get first"));
    EXPECT_TRUE(canvas.children.empty());
}

// A page is filled before the next one is requested, so the host can decide on the next page from
// what fitted. Post-processing has to wait for the null answer, since only then is the total known
// that each call receives.
TEST_F(print_helper_test, three_pages_are_filled_in_turn_and_finished_once_all_exist)
{
    paginate(3);

    EXPECT_THAT(host.calls, ElementsAre("get first", "populate p1", "get after p1", "populate p2", "get after p2",
                                        "populate p3", "get after p3", "post p1 0 of 3", "post p2 1 of 3", "post p3 2 of 3"));
    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(3));
    EXPECT_THAT(host.on_canvas_when_filled, ElementsAre(true, true, true));
    EXPECT_EQ(canvas.children.size(), 3U);
    // Each page laid out once, alone, before it is filled, and one pass over the finished pages.
    ASSERT_EQ(host.made.size(), 3U);
    EXPECT_THAT(canvas.laid_out_pages, ElementsAre(host.made[0].get(), host.made[1].get(), host.made[2].get()));
    EXPECT_EQ(canvas.layout_passes, 1);
}

// The description has a margin of 40 on each edge, so the printable area is 80 less both ways. The
// host is given that area when it fills a page, not the sheet's size.
TEST_F(print_helper_test, pages_get_the_sheet_and_their_body_grid_the_printable_area)
{
    const print_page_description a4 = a4_page_description(40);
    paginate(2, a4);

    for (const auto& page : host.made) {
        EXPECT_DOUBLE_EQ(page->width, a4.page_size.width);
        EXPECT_DOUBLE_EQ(page->height, a4.page_size.height);
        EXPECT_DOUBLE_EQ(page->grid.width, a4.page_size.width - 80);
        EXPECT_DOUBLE_EQ(page->grid.height, a4.page_size.height - 80);
    }
    EXPECT_DOUBLE_EQ(host.printable_sizes.front().first, a4.page_size.width - 80);
    EXPECT_DOUBLE_EQ(host.printable_sizes.front().second, a4.page_size.height - 80);
}

TEST_F(print_helper_test, a_borderless_sheet_is_printable_to_its_edges)
{
    paginate(1, a4_page_description(0));

    const auto& page = *host.made.front();
    EXPECT_DOUBLE_EQ(page.grid.width, page.width);
    EXPECT_DOUBLE_EQ(page.grid.height, page.height);
}

TEST_F(print_helper_test, a_second_pagination_starts_afresh_at_the_new_size)
{
    paginate(3, a4_page_description(40));
    // This copy of the shared pointers keeps the old pages alive after the host clears its list,
    // so their unload counts can still be read and their addresses can't be reused by new pages.
    const auto first_pages = host.made;
    host.calls.clear();

    const print_page_description portrait = a4_page_description(40);
    print_page_description landscape = portrait;
    // Sheet and printable area are turned together; swapping just one would describe an area that
    // doesn't match its sheet.
    std::swap(landscape.page_size.width, landscape.page_size.height);
    std::swap(landscape.imageable_rect.width, landscape.imageable_rect.height);
    scripted_print_task_options options(landscape);
    printing.document().paginate_with(options);

    EXPECT_EQ(host.calls.front(), "get first");
    for (const auto& old_page : first_pages) {
        EXPECT_EQ(old_page->unload_count, 1);
        EXPECT_FALSE(canvas.holds(old_page.get()));
    }
    ASSERT_EQ(canvas.children.size(), 3U);
    for (const auto& page : host.made) {
        EXPECT_TRUE(canvas.holds(page.get()));
        EXPECT_DOUBLE_EQ(page->width, landscape.page_size.width);
        EXPECT_DOUBLE_EQ(page->grid.height, landscape.imageable_rect.height);
    }
    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(3, 3));
}

// Preview pages are numbered from 1: request 3 shows made[2]. Both 0 and 4 lie outside a
// three-page job and are ignored, without an exception.
TEST_F(print_helper_test, preview_pages_are_shown_only_for_pages_the_job_has)
{
    paginate(3);
    auto& document = printing.document();

    document.request_preview_page(4);
    document.request_preview_page(0);
    EXPECT_TRUE(document.preview_pages.empty());

    document.request_preview_page(3);
    ASSERT_EQ(document.preview_pages.size(), 1U);
    EXPECT_EQ(document.preview_pages.front().first, 3);
    EXPECT_EQ(document.preview_pages.front().second, host.made[2].get());
}

TEST_F(print_helper_test, the_printer_gets_the_preview_pages_themselves_in_order)
{
    paginate(3);
    printing.document().request_all_pages();

    EXPECT_THAT(printing.document().added_pages, ElementsAre(host.made[0].get(), host.made[1].get(), host.made[2].get()));
    EXPECT_EQ(printing.document().add_pages_completed, 1);
}

TEST_F(print_helper_test, unregister_does_nothing_before_register_and_empties_the_canvas_after)
{
    // A page put there by someone else shows that an unregister without a register leaves the
    // canvas alone. After a real registration, the canvas is emptied completely.
    auto stray = std::make_shared<recording_print_page>();
    canvas.append_page(stray);
    helper.unregister();
    EXPECT_TRUE(canvas.holds(stray.get()));

    paginate(2);
    helper.unregister();

    EXPECT_TRUE(canvas.children.empty());
    EXPECT_EQ(printing.request_task(), nullptr);  // no longer listening to the manager
}

// The manager can ask for a task although show_print_ui() has set neither title nor id, so the
// helper needs defaults for both.
TEST_F(print_helper_test, a_task_requested_without_the_dialog_carries_the_default_title_and_id)
{
    helper.register_for_printing();

    auto* task = printing.request_task();
    ASSERT_NE(task, nullptr);
    task->request_source();
    task->complete(print_task_completion::canceled);

    EXPECT_EQ(task->title(), "Skorvan print job");
    EXPECT_EQ(task->source, &printing.document().document_source());
    EXPECT_THAT(host.options_ids, ElementsAre(PRINT_ID_NONE));
    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front().first, PRINT_ID_NONE);
    EXPECT_EQ(host.completions.front().second, print_task_completion::canceled);
}

TEST_F(print_helper_test, the_task_gets_the_title_shown_and_the_options_the_host_sets)
{
    host.borderless = true;
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring labels", PRINT_ID_WIRING_LABELS, [] {});

    EXPECT_EQ(printing.task().title(), "Skorvan Wiring labels");
    EXPECT_EQ(printing.task().options().bordering(), print_bordering::borderless);
    EXPECT_THAT(host.options_ids, ElementsAre(PRINT_ID_WIRING_LABELS));
}

TEST_F(print_helper_test, completion_reports_the_id_current_when_the_task_ends)
{
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    auto& task = printing.task();
    // The failure is set after the first task exists. The second dialog makes no new task but
    // still changes the current id, so the first task, when it ends, reports the pick list and not
    // the wiring report it was started for.
    printing.show_failure = print_ui_error{"busy", 1};
    helper.show_print_ui("Skorvan Pick List report", PRINT_ID_PICK_LIST_REPORT, [] {});

    // The platform reports completion on a thread of its own.
    std::thread platform([&task] { task.complete(print_task_completion::submitted); });
    // The join makes the other thread's entry in the host's list complete and visible before it is
    // read below.
    platform.join();

    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front().first, PRINT_ID_PICK_LIST_REPORT);
    EXPECT_EQ(host.completions.front().second, print_task_completion::submitted);
}

TEST_F(print_helper_test, a_completion_after_the_helper_is_gone_reaches_nobody)
{
    auto short_lived = std::make_unique<print_helper>(log, canvas, host, printing);
    short_lived->register_for_printing();
    short_lived->show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    // The task lives on in the manager, so its completion arrives after the helper is destroyed
    // and must not reach into it or the host.
    short_lived.reset();

    printing.task().complete(print_task_completion::abandoned);

    EXPECT_TRUE(host.completions.empty());
}

// The callback runs although no dialog appeared, so a caller waiting for it is not left hanging.
// The hr value is logged as a signed decimal number.
TEST_F(print_helper_test, a_dialog_that_cannot_be_shown_leaves_one_line_and_completes)
{
    helper.register_for_printing();
    printing.show_failure = print_ui_error{"No printer", -2147024894};
    bool done = false;

    testing::captured_log captured;
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [&done] { done = true; });

    EXPECT_THAT(captured.lines(), ElementsAre("Error printing: No printer, hr=-2147024894"));
    EXPECT_TRUE(done);
    EXPECT_EQ(printing.task_count(), 0U);
}

// An exception carries a text but no hr, so the line shows 0. Nothing is thrown on to the caller.
TEST_F(print_helper_test, a_manager_that_throws_while_showing_leaves_one_line_and_completes)
{
    helper.register_for_printing();
    printing.throw_on_show = "print manager gone";
    bool done = false;

    testing::captured_log captured;
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [&done] { done = true; });

    EXPECT_THAT(captured.lines(), ElementsAre("Error printing: print manager gone, hr=0"));
    EXPECT_TRUE(done);
}

TEST_F(print_helper_test, a_failed_task_is_logged_and_reported_to_the_host)
{
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});

    testing::captured_log captured;
    printing.task().complete(print_task_completion::failed);

    EXPECT_THAT(captured.lines(), ElementsAre("Error printing: the print task failed, hr=0"));
    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front().second, print_task_completion::failed);
}

TEST_F(print_helper_test, a_host_that_never_ends_is_stopped_at_the_page_limit_and_the_user_told)
{
    // Far above the limit, so the job can only end by being cut off. The first 2000 pages stay
    // usable, and the document is told the reason once.
    host.page_count = 1'000'000;
    testing::captured_log captured;
    paginate(host.page_count);
    const auto lines = captured.lines();

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(print_helper::max_pages_per_job));
    EXPECT_EQ(printing.document().incomplete_reasons.size(), 1U);
    EXPECT_THAT(lines, ElementsAre("Print pagination stopped: the job reached 2000 pages; pages kept: 2000"));
}

TEST_F(print_helper_test, a_page_without_a_body_grid_ends_the_job_with_the_pages_made_so_far)
{
    host.page_count = 3;
    // Filling p1 turns the grid off for pages made later, so p2 is the first without one. It is
    // rejected before it is filled, as the calls show, and p1 is still post-processed as page 0 of
    // 1.
    host.on_populate = [this](print_helper&) { host.with_body_grid = false; };
    testing::captured_log captured;
    paginate(3);

    EXPECT_THAT(captured.lines(), ElementsAre("Print pagination stopped: a page has no body_grid; pages kept: 1"));
    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(1));
    EXPECT_THAT(host.calls, ElementsAre("get first", "populate p1", "get after p1", "post p1 0 of 1"));
}

TEST_F(print_helper_test, a_throwing_host_ends_the_job_with_the_pages_made_so_far)
{
    int filled = 0;
    host.on_populate = [&filled](print_helper&) {
        // The second page throws while it is being filled, so it is dropped though it was already
        // made; the job keeps one page, and that page can still be printed.
        if (++filled == 2) {
            throw std::runtime_error("view gone");
        }
    };
    testing::captured_log captured;
    paginate(3);

    EXPECT_THAT(captured.lines(), ElementsAre("Print pagination stopped: the host failed: view gone; pages kept: 1"));
    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(1));
    printing.document().request_all_pages();
    EXPECT_THAT(printing.document().added_pages, ElementsAre(host.made[0].get()));
}

TEST_F(print_helper_test, a_host_may_call_back_into_the_helper_while_it_paginates)
{
    // A host that starts its job by clearing the helper's last job: the re-entrant lock lets the
    // call through on the same thread, and the pagination goes on.
    host.on_get_page = [this](print_helper& helper) {
        // True just on the first request, when the list has been cleared. Later requests find one
        // and then two pages, and clearing the helper then would take away pages of the running
        // job.
        if (host.made.empty()) {
            helper.clear_state();
        }
    };
    paginate(2);

    EXPECT_THAT(printing.document().preview_page_counts, ElementsAre(2));
    EXPECT_THAT(host.calls, ElementsAre("get first", "populate p1", "get after p1", "populate p2", "get after p2",
                                        "post p1 0 of 2", "post p2 1 of 2"));
}

}  // namespace
}  // namespace Skorvan
