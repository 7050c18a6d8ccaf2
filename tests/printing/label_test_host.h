#pragma once

// A printing host for label jobs, as the design page and the settings page print labels: either a
// job of labels spread over sheets by label_paging, or the settings page's one test sheet. The
// tests and the screenshot program drive label jobs through it.

#include "model/application_settings.h"
#include "printing/label_paging.h"
#include "printing/print_element.h"
#include "printing/print_helper.h"
#include "printing/print_helper_interface.h"

#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace Skorvan::testing {

class label_test_host final : public print_helper_interface {
public:
    label_test_host(debug_log& log, const DataModels::application_settings& settings, label_view_factory& views)
        : paging(log, settings, views), settings_(settings), views_(views)
    {
    }

    // A job of PRINT_ID_NONE prints one sheet of this type with a solid black rectangle in every
    // cell, as the settings page's test print does.
    void test_sheet(std::string sheet_type) { test_sheet_type_ = std::move(sheet_type); }

    // The next job prints these labels.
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
        std::shared_ptr<avery_page> page;
        if (print_id != PRINT_ID_NONE) {
            page = paging.next_page(previous);
        } else if (previous == nullptr) {
            page = make_avery_page(test_sheet_type_, settings_, views_);
        }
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
            auto& sheet = dynamic_cast<avery_page&>(page);
            const DataModels::colour black(0, 0, 0, 255);
            for (;;) {
                auto cell = sheet.create_label();
                cell->set_body(std::make_shared<print_rectangle>(black, 1.0, black, true));
                if (!sheet.add_label(cell)) {
                    break;
                }
            }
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
        task.options().set_bordering(print_bordering::borderless);
    }

    label_paging paging;
    label_paging::content_maker make_content;
    // The latest pagination's sheets.
    std::vector<std::shared_ptr<avery_page>> pages;
    std::vector<print_page_description> descriptions;
    std::vector<print_task_completion> completions;

private:
    const DataModels::application_settings& settings_;
    label_view_factory& views_;
    std::string test_sheet_type_;
};

}  // namespace Skorvan::testing
