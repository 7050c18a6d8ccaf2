/*
 * Looks up report jobs in one constant table and builds their pages. A caller finds the job by its
 * print id; make_report_page then makes the frame with the job's page title and fills it with a
 * new body from make_report_body, taking the views of both from the same factory.
 */
#include "printing/report_jobs.h"

#include "printing/print_body_reports.h"
#include "printing/print_report_view_factory.h"
#include "printing/print_report_view_interface.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Skorvan {

namespace {

// The print id is the lookup key and must stay unique, as the first match wins. Body kinds may
// repeat: the obsolete wiring report has the same body as the wiring report under other titles.
constexpr std::array<report_job, 8> jobs{{
    {PRINT_ID_WIRING_REPORT, "Skorvan Wiring report", "Cue wiring", report_body_kind::wiring},
    {PRINT_ID_PICK_LIST_REPORT, "Skorvan Pick List report", "Pick list", report_body_kind::pick_list},
    {PRINT_ID_FIRING_UNITS_REPORT, "Skorvan Firing units report", "Firing units", report_body_kind::firing_units},
    {PRINT_ID_MATERIAL_POSITION_REPORT, "Skorvan Material position report", "Material positioning",
     report_body_kind::material_position},
    {PRINT_ID_OBSOLETE_WIRING_REPORT, "Skorvan Obsolete Wiring report", "Obsolete Cue wiring", report_body_kind::wiring},
    {PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT, "Skorvan Weights report", "Weights", report_body_kind::classification_weights},
    {PRINT_ID_MORTAR_PICKER_REPORT, "Skorvan Mortar Pick List report", "Mortar Pick list", report_body_kind::mortar_pick_list},
    {PRINT_ID_CUE_LIST_REPORT, "Skorvan Cues report", "Cue list", report_body_kind::cue_list},
}};

}  // namespace

std::span<const report_job> report_jobs()
{
    return jobs;
}

const report_job* find_report_job(print_helper_print_ids print_id)
{
    const auto found = std::find_if(jobs.begin(), jobs.end(), [print_id](const report_job& job) { return job.print_id == print_id; });
    // Points into the constant table, so it stays valid for the whole run and the caller must not
    // delete it.
    return found == jobs.end() ? nullptr : &*found;
}

std::unique_ptr<report_grid_body> make_report_body(report_body_kind kind, debug_log& log,
                                                   std::unique_ptr<print_body_view_interface> view)
{
    // With no default case, a compiler can warn when a new kind has no case here. A value outside
    // the enumeration reaches the throw.
    switch (kind) {
    case report_body_kind::wiring:
        return std::make_unique<print_body_wiring_report>(log, std::move(view));
    case report_body_kind::pick_list:
        return std::make_unique<print_body_pick_list_report>(log, std::move(view));
    case report_body_kind::firing_units:
        return std::make_unique<print_body_firing_units_report>(log, std::move(view));
    case report_body_kind::material_position:
        return std::make_unique<print_body_material_position_report>(log, std::move(view));
    case report_body_kind::classification_weights:
        return std::make_unique<print_body_classification_weights_report>(log, std::move(view));
    case report_body_kind::mortar_pick_list:
        return std::make_unique<print_body_mortar_pick_list_report>(log, std::move(view));
    case report_body_kind::cue_list:
        return std::make_unique<print_body_cue_list_report>(log, std::move(view));
    }
    throw std::invalid_argument("unknown report body");
}

std::shared_ptr<print_report> make_report_page(print_report_view_factory& views, debug_log& log, const report_job& job,
                                               const std::string& description)
{
    auto page = std::make_shared<print_report>(views.make_report_view(), std::string(job.page_title), description);
    // The body owns its view but keeps only a reference to the log, so the log must outlive the
    // page.
    page->set_body(make_report_body(job.body, log, views.make_body_view()));
    return page;
}

}  // namespace Skorvan
