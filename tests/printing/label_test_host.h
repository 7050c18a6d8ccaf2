#pragma once

// A printing host for label jobs, as the design page and the settings page print labels: either a
// job of labels spread over sheets by label_paging, or the settings page's one test sheet. The
// tests and the screenshot program drive label jobs through it.

#include "model/application_settings.h"
#include "printing/label_paging.h"
#include "printing/label_test_sheet.h"
#include "printing/print_helper.h"
#include "printing/print_helper_interface.h"

#include <functional>
#include <memory>
#include <vector>

namespace Skorvan::testing {

class label_test_host final : public print_helper_interface {
public:
    label_test_host(debug_log& log, const DataModels::application_settings& settings, label_view_factory& views)
        : paging(log, settings, views), test_sheet(settings, views)
    {
    }

    // The next job prints these labels; PRINT_ID_NONE prints the test sheet instead.
    void label_job(avery_sheet_kind sheet, std::size_t count, std::int32_t skip, label_paging::content_maker make)
    {
        paging.start_job(sheet, count, skip);
        make_content = std::move(make);
    }

    void print_helper_completed(print_helper&, print_helper_print_ids, print_task_completion completion) override
    {
        completions.push_back(completion);
    }

    std::shared_ptr<print_page> print_helper_get_page(print_helper&, print_helper_print_ids print_id,
                                                      print_page* previous) override
    {
        auto page = print_id == PRINT_ID_NONE ? test_sheet.get_page(previous) : paging.next_page(previous);
        if (previous == nullptr) {
            pages.clear();
        }
        if (page) {
            pages.push_back(page);
        }
        return page;
    }

    void print_helper_populate_page(print_helper&, print_helper_print_ids print_id, print_page& page, double, double,
                                    const print_page_description& description, print_page*) override
    {
        descriptions.push_back(description);
        if (print_id == PRINT_ID_NONE) {
            test_sheet.populate_page(page);
        } else {
            paging.fill_page(page, make_content);
        }
    }

    void print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page&, std::int32_t,
                                        std::int32_t) override
    {
    }

    void print_helper_options_set(print_helper&, print_helper_print_ids, print_task& task) override
    {
        label_test_sheet::options_set(task);
    }

    label_paging paging;
    label_test_sheet test_sheet;
    label_paging::content_maker make_content;
    // The latest pagination's sheets.
    std::vector<std::shared_ptr<avery_page>> pages;
    std::vector<print_page_description> descriptions;
    std::vector<print_task_completion> completions;
};

}  // namespace Skorvan::testing
