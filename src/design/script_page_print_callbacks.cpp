// The script page's side of the print pipeline: the pages of each print id, their rows, page
// numbers, the label jobs' borderless option, and what a finished job leaves behind.
//
// Reports page their rows through report_paging, label sheets through label_paging, and the site
// plan is one page. Rows are taken once per pagination, at its first page, so a preview paged
// again after a change of printer shows the same job.

#include "design/script_page.h"
#include "design/script_page_print_job.h"

#include "platform/ui_dispatcher.h"
#include "printing/print_body_site_plan.h"
#include "printing/report_jobs.h"

#include <span>

namespace Skorvan {

namespace {

// The callbacks use this to send a job to label_paging instead of report_paging, so a new label id
// must be added here as well as to the label command table.
bool is_label_job(print_helper_print_ids print_id)
{
    return print_id == PRINT_ID_WIRING_LABELS || print_id == PRINT_ID_FIRING_UNIT_LABELS ||
           print_id == PRINT_ID_MATERIAL_POSITION_LABELS || print_id == PRINT_ID_POSITION_LABELS;
}

// Copies the shared pointers in the order the view shows them. Later sorting or filtering of the
// view leaves the copy alone, but the row objects are shared, so changes to their values still
// show.
template <class Row>
script_page_print_job::report_rows rows_of(const collection_view<Row>& shown)
{
    return script_page_print_job::rows<Row>(shown.rows().begin(), shown.rows().end());
}

}  // namespace

// Each id must use the same view here as in report_view, because print_report decides from that
// view whether there is anything to print. The view's row type must be one of the alternatives of
// report_rows.
void script_page::start_report_pagination(print_helper_print_ids print_id)
{
    auto& snapshot = print_job().report_snapshot;
    switch (print_id) {
    case PRINT_ID_WIRING_REPORT:
        snapshot = rows_of(wiring_connections_list_view_);
        break;
    case PRINT_ID_OBSOLETE_WIRING_REPORT:
        snapshot = rows_of(obsolete_wiring_connections_list_view_);
        break;
    case PRINT_ID_PICK_LIST_REPORT:
        snapshot = rows_of(pick_list_view_);
        break;
    case PRINT_ID_FIRING_UNITS_REPORT:
        snapshot = rows_of(firing_units_list_view_);
        break;
    case PRINT_ID_MATERIAL_POSITION_REPORT:
        snapshot = rows_of(material_position_list_view_);
        break;
    case PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT:
        snapshot = rows_of(classification_weights_view_);
        break;
    case PRINT_ID_MORTAR_PICKER_REPORT:
        snapshot = rows_of(mortar_pick_list_view_);
        break;
    case PRINT_ID_CUE_LIST_REPORT:
        snapshot = rows_of(script_cue_list_view_);
        break;
    default:
        // An id without rows drops the previous report's snapshot, which row_count then counts as
        // 0.
        snapshot = std::monostate{};
        break;
    }
}

// A null result means there is no page to give. The previous page is null at the start of a
// pagination, and that is what triggers a fresh snapshot for reports and limits the site plan to
// one page.
std::shared_ptr<print_page> script_page::print_helper_get_page(print_helper&, print_helper_print_ids print_id,
                                                               print_page* previous_page)
{
    if (destroyed_) {
        return nullptr;
    }
    auto& job = print_job();
    if (is_label_job(print_id)) {
        return job.labels ? job.labels->next_page(previous_page) : nullptr;
    }
    if (print_id == PRINT_ID_SITE_PLAN) {
        // print_site_plan must have stored the merge values before the print helper asks for the
        // page.
        if (previous_page != nullptr || !job.document_merge) {
            return nullptr;
        }
        if (services_.report_views == nullptr || services_.pictures == nullptr) {
            dbg_log_.log("Site plan print: no report views or picture reader; no page");
            return nullptr;
        }
        // The document's values go in first and those of its first page second, when it has one.
        print_body_site_plan::merge_sources sources{job.document_merge};
        if (!job.document_merge->page_data_list.empty()) {
            sources.push_back(job.document_merge->page_data_list.front());
        }
        return make_site_plan_page(*services_.report_views, dbg_log_, *site_plan_placement_surface_,
                                   site_plan_placement_items_, std::move(sources), *services_.pictures,
                                   print_description_);
    }
    const report_job* report = find_report_job(print_id);
    if (report == nullptr) {
        return nullptr;
    }
    if (services_.report_views == nullptr) {
        dbg_log_.log("Report print: no report views; no page");
        return nullptr;
    }
    // Must run before the row count is taken below, or the first page would be judged by the rows
    // of an earlier report.
    if (previous_page == nullptr) {
        start_report_pagination(print_id);
    }
    // With no rows in the snapshot the count is 0; report_paging decides from the count and the
    // previous page whether another page is due.
    if (!job.reports.next_page_due(previous_page, script_page_print_job::row_count(job.report_snapshot))) {
        return nullptr;
    }
    return make_report_page(*services_.report_views, dbg_log_, *report, print_description_);
}

// Fills a page that print_helper_get_page made earlier. It uses print_job_ directly and does not
// create a job, since without one there are no rows to put on a page.
void script_page::print_helper_populate_page(print_helper&, print_helper_print_ids print_id, print_page& page, double,
                                             double, const print_page_description&, print_page*)
{
    if (destroyed_ || !print_job_) {
        return;
    }
    auto& job = *print_job_;
    if (is_label_job(print_id)) {
        if (job.labels && job.label_content) {
            job.labels->fill_page(page, job.label_content);
        }
        return;
    }
    // The site plan got its markers and merge values when its page was made, so only reports go on
    // from here.
    if (find_report_job(print_id) == nullptr) {
        return;
    }
    std::visit(
        [&](const auto& rows) {
            // The check must be made at compile time: std::monostate has no value_type, so the
            // code below would not compile for it.
            if constexpr (!std::is_same_v<std::decay_t<decltype(rows)>, std::monostate>) {
                using row = typename std::decay_t<decltype(rows)>::value_type::element_type;
                // The row type is read back from the vector's shared pointers and picks the
                // matching fill_page. The span passes the snapshot on without copying it.
                job.reports.fill_page<row>(page, std::span<const std::shared_ptr<row>>(rows));
            }
        },
        job.report_snapshot);
}

void script_page::print_helper_post_process_page(print_helper&, print_helper_print_ids print_id, print_page& page,
                                                 std::int32_t page_index, std::int32_t page_count)
{
    // Label sheets carry no page number.
    if (destroyed_ || is_label_job(print_id)) {
        return;
    }
    if (print_id == PRINT_ID_SITE_PLAN || find_report_job(print_id) != nullptr) {
        report_paging::number_page(page, page_index, page_count);
    }
}

void script_page::print_helper_options_set(print_helper&, print_helper_print_ids print_id, print_task& task)
{
    // Other jobs keep the bordering the task came with.
    if (is_label_job(print_id)) {
        task.options().set_bordering(print_bordering::borderless);
    }
}

// May arrive on any thread while the reporting helper lives (it holds its own lock meanwhile, and
// the page destroys its helper before it goes). Only never-written members are read here; the
// work is posted and checks the page's liveness on the UI thread.
void script_page::print_helper_completed(print_helper& helper, print_helper_print_ids print_id,
                                         print_task_completion completion)
{
    const std::weak_ptr<bool> alive = alive_for_completions_;
    if (alive.expired()) {
        return;
    }
    // Kept only to be compared in print_job_completed and never dereferenced there, because the
    // helper may be gone by the time the posted work runs.
    const print_helper* reporting = &helper;
    services_.pages.dispatcher.post(ui_dispatcher::priority::normal, [this, alive, reporting, print_id, completion] {
        // Checked again because the page may have gone between the post and this call.
        if (!alive.expired()) {
            print_job_completed(reporting, print_id, completion);
        }
    });
}

void script_page::print_job_completed(const print_helper* helper, print_helper_print_ids print_id,
                                      print_task_completion completion)
{
    // A late completion from a helper the page has since replaced must not clear the state of the
    // current one.
    if (print_help_ && print_help_.get() == helper) {
        print_help_->clear_state();
    }
    if (!print_job_ || print_id != PRINT_ID_WIRING_LABELS) {
        return;
    }
    // The rows are taken out whatever the outcome, so a cancelled or failed job leaves none behind
    // for a later completion to mark.
    auto printed = std::move(print_job_->wiring_labels_rows);
    print_job_->wiring_labels_rows.clear();
    if (completion != print_task_completion::submitted) {
        return;
    }
    // Holds the view's refresh until the function ends, so marking many connections does not
    // refresh it once for each.
    auto deferred = wiring_connections_list_view_.defer_refresh();
    for (const auto& connection : printed) {
        connection->set_printed(true);
    }
}

}  // namespace Skorvan
