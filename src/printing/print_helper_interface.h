#pragma once

// The contract between the print pipeline (print_helper) and a page that prints (its host): the
// pipeline asks the host for the pages of a job one after another, lets it fill each page once the
// page has its size and has been laid out, lets it finish every page once the number of pages is
// known, and tells it how the job ended.
//
// Hosts: the design page prints the reports, the label sheets and the site plan; the settings page
// prints a test label sheet. The label sheets and the printed site plan are further print_page
// implementations; their hosts page them through this same contract (one site-plan page; label
// sheets while labels remain) and set borderless in print_helper_options_set.
//
// Every operation receives the calling pipeline and its current print id first. All run on the UI
// thread except print_helper_completed, which may arrive on any thread: a host that touches the
// pipeline, its pages or its views there posts that work to its UI dispatcher first.

#include "platform/print_manager.h"
#include "printing/print_helper_print_ids.h"

#include <cstdint>
#include <memory>

namespace Skorvan {

class print_helper;
class print_page;

class print_helper_interface {
public:
    virtual ~print_helper_interface() = default;

    // The print task has ended (printed, cancelled, abandoned or failed).
    virtual void print_helper_completed(print_helper& helper, print_helper_print_ids print_id,
                                        print_task_completion completion) = 0;

    // The next page of the job, or null when it has no further page. The first call of a
    // pagination passes no previous page: the host starts its job from the beginning. Every later
    // call passes the page returned and filled just before.
    virtual std::shared_ptr<print_page> print_helper_get_page(print_helper& helper, print_helper_print_ids print_id,
                                                              print_page* previous_page) = 0;

    // Fill the page: it already has the sheet's size, is a child of the printing canvas and has
    // been laid out. Sizes are device-independent pixels.
    virtual void print_helper_populate_page(print_helper& helper, print_helper_print_ids print_id, print_page& page,
                                            double printable_width, double printable_height,
                                            const print_page_description& description, print_page* previous_page) = 0;

    // Called for every page, in order, once all pages of the pagination exist.
    virtual void print_helper_post_process_page(print_helper& helper, print_helper_print_ids print_id,
                                                print_page& page, std::int32_t page_index,
                                                std::int32_t page_count) = 0;

    // The new task, before the dialog shows its preview: the host may set its options.
    virtual void print_helper_options_set(print_helper& helper, print_helper_print_ids print_id, print_task& task) = 0;
};

}  // namespace Skorvan
