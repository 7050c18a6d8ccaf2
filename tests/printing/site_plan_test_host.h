/*
 * Answers the print helper's calls for a job of a single page. The page is made complete when the
 * helper first asks for one, the next request gets null and ends the job, and the page is numbered
 * afterwards. Surface, items, log, views and picture reader are held by reference, so they must
 * outlive the host; the merge sources and the description are its own.
 */
#pragma once

// A printing host for the site-plan job, as the design page prints its site plan: one "Site plan"
// page holding the printed copy of an on-screen plan, its texts merged with the given sources.

#include "printing/print_body_site_plan.h"
#include "printing/print_helper.h"
#include "printing/print_helper_interface.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class site_plan_test_host final : public print_helper_interface {
public:
    site_plan_test_host(debug_log& log, print_report_view_factory& views,
                        const PlacementSurface::placement_surface& on_screen_surface,
                        const PlacementSurface::placement_item::item_list& on_screen_items,
                        print_body_site_plan::merge_sources sources, picture_reader& pictures, std::string description)
        : log_(log), views_(views), surface_(on_screen_surface), items_(on_screen_items), sources_(std::move(sources)),
          pictures_(pictures), description_(std::move(description))
    {
    }

    void print_helper_completed(print_helper&, print_helper_print_ids, print_task_completion completion) override
    {
        completions.push_back(completion);
    }

    std::shared_ptr<print_page> print_helper_get_page(print_helper&, print_helper_print_ids print_id,
                                                      print_page* previous) override
    {
        // A null previous page means a pagination is starting, so each new pagination makes a
        // fresh page and any later request in it gets none.
        if (print_id != PRINT_ID_SITE_PLAN || previous != nullptr) {
            return nullptr;
        }
        pages.push_back(make_site_plan_page(views_, log_, surface_, items_, sources_, pictures_, description_));
        return pages.back();
    }

    // Nothing is left to fill in, as make_site_plan_page was already given the plan and its
    // sources.
    void print_helper_populate_page(print_helper&, print_helper_print_ids, print_page&, double, double,
                                    const print_page_description&, print_page*) override
    {
    }

    void print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page& page, std::int32_t index,
                                        std::int32_t count) override
    {
        // The index counts from zero and the printed number from one: index 0 of 1 becomes page 1
        // of 1.
        if (auto* report = dynamic_cast<print_report*>(&page)) {
            report->page_number_set(index + 1, count);
        }
    }

    void print_helper_options_set(print_helper&, print_helper_print_ids, print_task&) override {}

    // The body of the latest page made.
    print_body_site_plan* body() const
    {
        return pages.empty() ? nullptr : dynamic_cast<print_body_site_plan*>(pages.back()->get_body());
    }

    // Pages stay here after the job, so a body taken from one remains valid while the host lives.
    std::vector<std::shared_ptr<print_report>> pages;
    std::vector<print_task_completion> completions;

private:
    debug_log& log_;
    print_report_view_factory& views_;
    const PlacementSurface::placement_surface& surface_;
    const PlacementSurface::placement_item::item_list& items_;
    print_body_site_plan::merge_sources sources_;
    picture_reader& pictures_;
    std::string description_;
};

}  // namespace Skorvan::testing
