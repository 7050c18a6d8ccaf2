#pragma once

// The platform's printing system as the print pipeline sees it: a print manager that reports
// whether printing works here, shows the print dialog and asks for a print task; the task with its
// options and its completion; and the print document that asks for pagination, preview pages and,
// for the real print, all pages.
//
// One flow, whatever the implementation (the Qt one runs a modal preview dialog; a PDF one prints
// straight into a file; tests script a fake):
//   1. show_print_ui raises print_task_requested; the subscriber creates a task on the request.
//   2. The task asks its source handler for the document (set_source on the source request).
//   3. The document raises paginate (again after each change of printer, paper or orientation),
//      get_preview_page while the preview is looked at, and add_pages for the real print.
//   4. The task raises completed once.
// Everything runs on the UI thread except completed, which may arrive on any thread.
//
// Future users: the label sheets set borderless on the task options; the printed site plan is one
// report page; both paginate through print_helper like the reports.

#include "model/event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Skorvan {

class print_page;

// How a print task ended; the numbers are those the platform reports.
enum class print_task_completion : std::int32_t {
    abandoned = 0,
    canceled = 1,
    failed = 2,
    submitted = 3,
};

// Whether the sheet has a margin the printer cannot reach; the numbers are the platform's.
enum class print_bordering : std::int32_t {
    default_bordering = 0,
    not_available = 1,
    printer_custom = 2,
    bordered = 3,
    borderless = 4,
};

struct print_size {
    double width = 0;
    double height = 0;
};

struct print_rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// One sheet of the job, in device-independent pixels (1/96 inch): the whole sheet and the part of
// it the printer can print on.
struct print_page_description {
    print_size page_size;
    print_rect imageable_rect;
    std::uint32_t dpi_x = 96;
    std::uint32_t dpi_y = 96;
};

class print_task_options {
public:
    virtual ~print_task_options() = default;

    // The description of the sheet at a 0-based index of the job.
    virtual print_page_description get_page_description(std::uint32_t page_index) = 0;
    virtual print_bordering bordering() const = 0;
    virtual void set_bordering(print_bordering bordering) = 0;
};

// What a task hands its document to; opaque to everyone but the implementation.
class print_document_source {
public:
    virtual ~print_document_source() = default;
};

class print_task {
public:
    virtual ~print_task() = default;

    virtual const std::string& title() const = 0;
    virtual print_task_options& options() = 0;
    // Raised once when the task ends; may be raised on any thread.
    virtual const event<print_task_completion>& completed() const = 0;
};

// Given to a task's source handler: the handler answers with the document to print.
class print_task_source_request {
public:
    virtual ~print_task_source_request() = default;

    virtual void set_source(print_document_source& source) = 0;
};

// Raised by the manager when it needs a task for the dialog it is showing.
class print_task_request {
public:
    using source_handler = std::function<void(print_task& task, print_task_source_request& request)>;

    virtual ~print_task_request() = default;

    // The task lives until it has completed; the reference stays valid until then.
    virtual print_task& create_print_task(std::string title, source_handler source_requested) = 0;
};

// The document of one registration: it asks for pages through its events and takes them back
// through the calls below. Pages handed to it stay owned by whoever gave them.
class print_document {
public:
    virtual ~print_document() = default;

    virtual print_document_source& document_source() = 0;

    // Build the job anew for these options; answer with set_preview_page_count.
    virtual const event<print_document&, print_task_options&>& paginate() const = 0;
    // Show the 1-based page; answer with set_preview_page, or not at all for a page not held.
    virtual const event<print_document&, std::int32_t>& get_preview_page() const = 0;
    // Hand over every page with add_page, then call add_pages_complete.
    virtual const event<print_document&>& add_pages() const = 0;

    // The job has exactly this many pages (the count is final).
    virtual void set_preview_page_count(std::int32_t count) = 0;
    virtual void set_preview_page(std::int32_t page_number, print_page& page) = 0;
    virtual void add_page(print_page& page) = 0;
    virtual void add_pages_complete() = 0;
    // The job was cut short while it was paginated (it reached the page limit): the platform
    // tells the user, once per shown dialog.
    virtual void report_incomplete_job(const std::string& reason) = 0;
};

// Why the print dialog could not be shown: the platform's message and its result code (0 when it
// has none).
struct print_ui_error {
    std::string message;
    std::int32_t result_code = 0;
};

class print_manager {
public:
    // Empty when the dialog was shown (and, for a modal dialog, has closed).
    using show_outcome = std::optional<print_ui_error>;

    virtual ~print_manager() = default;

    // Whether this machine can print at all; hosts hide their print commands when it cannot.
    virtual bool is_supported() = 0;
    // A new document for one registration of a print pipeline.
    virtual std::unique_ptr<print_document> create_print_document() = 0;
    // Raised on the UI thread while the dialog is being shown.
    virtual const event<print_task_request&>& print_task_requested() const = 0;
    // Shows the print dialog; `done` runs on the UI thread, possibly before this returns.
    virtual void show_print_ui(std::function<void(show_outcome)> done) = 0;
};

}  // namespace Skorvan
