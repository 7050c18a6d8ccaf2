#pragma once

// The print pipeline of one host page while it is shown: for a job named by a title and a print
// id it shows the print dialog, asks the host for the pages one after another, gives each page the
// sheet's size and printable area, lays it out on the host's printing canvas, lets the host fill
// it, lets the host finish every page once their number is known, and hands the pages to the
// preview and the printer. It knows nothing of what a page shows.
//
// Used by the design page (reports through report_paging, label sheets, the one-page site plan)
// and by the settings page (one test label sheet). A host creates a new helper each time it
// becomes active and printing is supported, registers it, and unregisters it when it becomes
// inactive.
//
//     helper.register_for_printing();
//     co_await helper.show_print_ui_async("Skorvan Wiring report", PRINT_ID_WIRING_REPORT);
//
// Everything runs on the UI thread except the task's completion, which reaches the host on
// whatever thread the platform reports it.

#include "model/debug_log.h"
#include "model/event.h"
#include "platform/callback_awaiter.h"
#include "platform/print_manager.h"
#include "platform/print_page.h"
#include "printing/print_helper_interface.h"
#include "printing/print_helper_print_ids.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace Skorvan {

class print_helper {
public:
    // A host that never answers "no further page" would paginate without end.
    static constexpr std::size_t max_pages_per_job = 2000;
    static constexpr const char* default_job_title = "Skorvan print job";

    // The print manager is the one of the host's window; the canvas and the host outlive the
    // helper.
    print_helper(debug_log& log, print_canvas& printing_canvas, print_helper_interface& host, print_manager& manager);
    ~print_helper();
    print_helper(const print_helper&) = delete;
    print_helper& operator=(const print_helper&) = delete;

    // Creates the print document and subscribes to it and to the manager ("register" is a
    // keyword).
    void register_for_printing();
    // Ends the subscriptions and empties the printing canvas; nothing when never registered.
    void unregister();

    // Completes once the print dialog has been shown (for a modal dialog: has closed) or showing it
    // has failed; a failure is only logged.
    [[nodiscard]] callback_awaiter<std::monostate> show_print_ui_async(std::string job_title, print_helper_print_ids print_id);
    void show_print_ui(std::string job_title, print_helper_print_ids print_id, std::function<void()> done);

    // Forgets the pages of the last job and empties the printing canvas.
    void clear_state();

private:
    // Lets a completion reported on another thread reach the helper only while it lives.
    struct liveness;
    struct task_record;

    void print_task_requested(print_task_request& request);
    void print_task_source_requested(print_task& task, print_task_source_request& request, task_record& record);
    void print_task_completed(print_task_completion completion);
    void create_print_preview_pages(print_document& document, print_task_options& options);
    void get_print_preview_page(print_document& document, std::int32_t page_number);
    void add_print_pages(print_document& document);

    // Asks the host for pages until it has none (or the job hits a limit); false when pagination
    // stopped at the page limit.
    bool build_pages(const print_page_description& description);
    void post_process_pages();
    void stop_pagination(const std::string& why) const;

    debug_log& dbg_log_;
    print_helper_interface& helper_interface_;
    print_canvas& printing_canvas_;
    print_manager& print_manager_;
    std::unique_ptr<print_document> print_document_;
    print_document_source* print_document_source_ = nullptr;
    std::string print_job_title_ = default_job_title;
    // Read by the completion, which may arrive on another thread.
    std::atomic<print_helper_print_ids> print_id_{PRINT_ID_NONE};

    // Re-entrant, so a host callback may call back into the helper on the UI thread.
    mutable std::recursive_mutex print_preview_pages_mutex_;  // guards print_preview_pages_
    std::vector<std::shared_ptr<print_page>> print_preview_pages_;

    std::shared_ptr<liveness> liveness_;
    subscription paginate_hook_;
    subscription preview_page_hook_;
    subscription add_pages_hook_;
    subscription task_requested_hook_;
};

}  // namespace Skorvan
