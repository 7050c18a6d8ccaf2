#pragma once

// A printing host for one report over a list of rows, as the design page prints its reports: the
// tests, the benchmark and the preview program drive report jobs through it.

#include "printing/print_helper.h"
#include "printing/print_helper_interface.h"
#include "printing/report_jobs.h"
#include "printing/report_paging.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

template <class Row>
class report_test_host final : public print_helper_interface {
public:
    report_test_host(debug_log& log, print_report_view_factory& views, std::vector<std::shared_ptr<Row>> report_rows,
                     std::string description)
        : rows(std::move(report_rows)), log_(log), views_(views), description_(std::move(description)), paging_(log)
    {
    }

    void print_helper_completed(print_helper&, print_helper_print_ids, print_task_completion completion) override
    {
        completions.push_back(completion);
    }

    std::shared_ptr<print_page> print_helper_get_page(print_helper&, print_helper_print_ids print_id,
                                                      print_page* previous) override
    {
        const report_job* job = find_report_job(print_id);
        if (job == nullptr || !paging_.next_page_due(previous, rows.size())) {
            return nullptr;
        }
        auto page = make_report_page(views_, log_, *job, description_);
        pages.push_back(page);
        return page;
    }

    void print_helper_populate_page(print_helper&, print_helper_print_ids, print_page& page, double, double,
                                    const print_page_description&, print_page*) override
    {
        paging_.fill_page<Row>(page, std::span<const std::shared_ptr<Row>>(rows));
    }

    void print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page& page, std::int32_t index,
                                        std::int32_t count) override
    {
        report_paging::number_page(page, index, count);
    }

    void print_helper_options_set(print_helper&, print_helper_print_ids, print_task&) override {}

    std::vector<std::shared_ptr<Row>> rows;
    // Every page made, the latest pagination's last; a test keeps them to look at after the job.
    std::vector<std::shared_ptr<print_report>> pages;
    std::vector<print_task_completion> completions;

private:
    debug_log& log_;
    print_report_view_factory& views_;
    std::string description_;
    report_paging paging_;
};

}  // namespace Skorvan::testing
