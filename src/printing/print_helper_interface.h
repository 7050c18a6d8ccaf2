#pragma once

// The contract between the print pipeline and a page that prints (its host). While the system
// print dialog runs, the pipeline asks the host for the pages of the job one after another, lets it
// fill each page once the page has its size, and lets it finish every page once the page count is
// known. Every operation gets the calling driver and the job's print id first.

#include "printing/print_helper_print_ids.h"
#include "printing/print_page.h"
#include "printing/print_task.h"
#include "platform/completion.h"

#include <memory>
#include <string>

namespace Skorvan {

class print_helper_driver;

class print_helper_interface {
public:
    virtual ~print_helper_interface() = default;

    // The print task has ended; may be called on a thread other than the UI thread.
    virtual void print_helper_completed(print_helper_driver& helper, print_helper_print_ids print_id,
                                        print_task_completion completion) = 0;
    // The next page of the job, or none when it has no further page. No previous page starts the
    // job from its beginning.
    virtual std::shared_ptr<print_page> print_helper_get_page(print_helper_driver& helper, print_helper_print_ids print_id,
                                                              const std::shared_ptr<print_page>& previous) = 0;
    // Fills a page that already has its size and layout; sizes in device-independent pixels.
    virtual void print_helper_populate_page(print_helper_driver& helper, print_helper_print_ids print_id,
                                            print_page& page, double printable_width, double printable_height,
                                            const print_page_description& description,
                                            const std::shared_ptr<print_page>& previous) = 0;
    // Called for every page, in order, once all pages exist.
    virtual void print_helper_post_process_page(print_helper_driver& helper, print_helper_print_ids print_id,
                                                print_page& page, std::int32_t index, std::int32_t count) = 0;
    // The host may set the new task's options before the dialog shows its preview.
    virtual void print_helper_options_set(print_helper_driver& helper, print_helper_print_ids print_id,
                                          print_task& task) = 0;
};

// One print driver (a print_helper) as its host drives it: it prints nothing until registered and
// asked.
class print_helper_driver {
public:
    virtual ~print_helper_driver() = default;

    // Registers with the platform's print manager of the current view, so the system print
    // dialog can ask the host for pages.
    virtual void register_with_print_manager() = 0;
    // Removes every registration made by register_with_print_manager.
    virtual void unregister() = 0;
    // Keeps the title and id for the next print task and shows the system print dialog. A failure
    // is written to the debug log, never shown, and the result still completes.
    virtual completion<void> show_print_ui_async(std::string job_title, print_helper_print_ids print_id) = 0;
};

}  // namespace Skorvan
