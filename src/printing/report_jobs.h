#pragma once

// The report jobs as data: for each report print id, its job title, its page title and the body
// its pages hold. The design page's print commands and callbacks look them up here.

#include "printing/print_helper_print_ids.h"
#include "printing/print_report.h"
#include "printing/report_grid_body.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

class debug_log;
class print_body_view_interface;
class print_report_view_factory;

enum class report_body_kind {
    wiring,
    pick_list,
    firing_units,
    material_position,
    classification_weights,
    mortar_pick_list,
    cue_list,
};

struct report_job {
    print_helper_print_ids print_id;
    std::string_view job_title;
    std::string_view page_title;
    report_body_kind body;
};

std::span<const report_job> report_jobs();
// The report job of the id; null for the label, site-plan and test-print ids.
const report_job* find_report_job(print_helper_print_ids print_id);

std::unique_ptr<report_grid_body> make_report_body(report_body_kind kind, debug_log& log,
                                                   std::unique_ptr<print_body_view_interface> view);
// A new page of the job: a frame with the job's page title and the description, holding a new
// body of the job's kind.
std::shared_ptr<print_report> make_report_page(print_report_view_factory& views, debug_log& log, const report_job& job,
                                               const std::string& description);

}  // namespace Skorvan
