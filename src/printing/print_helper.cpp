/*
 * Carries a print job from the dialog to the printer. Showing the dialog stores the title and id;
 * the manager's task request creates a task, whose source handler lets the host set options and
 * hands over the document source, and the document's events then paginate, preview and add the
 * pages. Pagination fills one page list that the two later events only read. Task handlers can
 * outlast the helper, so they reach it through a shared liveness record. Registration has to come
 * before a task asks for its source, since the source pointer is null until then.
 */
#include "printing/print_helper.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Skorvan {

// Shared by the helper and its task handlers, so the mutex and pointer stay valid after the helper
// is gone; a null helper then means there is nothing left to call. The mutex is recursive so that
// a thread already inside a handler can lock it again without deadlocking itself.
struct print_helper::liveness {
    std::recursive_mutex mutex;  // guards helper
    print_helper* helper = nullptr;
};

// Shared by a task's source handler and its completion: one completion hook per task.
struct print_helper::task_record {
    std::shared_ptr<liveness> owner;
    subscription completed_hook;
};

namespace {

std::string error_line(const std::string& message, std::int32_t result_code)
{
    return "Error printing: " + message + ", hr=" + std::to_string(result_code);
}

}  // namespace

print_helper::print_helper(debug_log& log, print_canvas& printing_canvas, print_helper_interface& host,
                           print_manager& manager)
    : dbg_log_(log),
      helper_interface_(host),
      printing_canvas_(printing_canvas),
      print_manager_(manager),
      liveness_(std::make_shared<liveness>())
{
    liveness_->helper = this;
}

print_helper::~print_helper()
{
    // A completion running on another thread finishes before the helper goes.
    const std::lock_guard lock(liveness_->mutex);
    liveness_->helper = nullptr;
}

void print_helper::register_for_printing()
{
    print_document_ = print_manager_.create_print_document();
    print_document_source_ = &print_document_->document_source();
    paginate_hook_ = print_document_->paginate().subscribe(
        [this](print_document& document, print_task_options& options) { create_print_preview_pages(document, options); });
    preview_page_hook_ = print_document_->get_preview_page().subscribe(
        [this](print_document& document, std::int32_t page_number) { get_print_preview_page(document, page_number); });
    add_pages_hook_ = print_document_->add_pages().subscribe([this](print_document& document) { add_print_pages(document); });
    task_requested_hook_ =
        print_manager_.print_task_requested().subscribe([this](print_task_request& request) { print_task_requested(request); });
}

void print_helper::unregister()
{
    if (!print_document_) {
        return;
    }
    paginate_hook_.reset();
    preview_page_hook_.reset();
    add_pages_hook_.reset();
    task_requested_hook_.reset();
    printing_canvas_.remove_all_pages();
}

callback_awaiter<std::monostate> print_helper::show_print_ui_async(std::string job_title, print_helper_print_ids print_id)
{
    return callback_awaiter<std::monostate>(
        [this, job_title = std::move(job_title), print_id](std::function<void(std::monostate)> done) mutable {
            show_print_ui(std::move(job_title), print_id, [done = std::move(done)] { done(std::monostate{}); });
        });
}

void print_helper::show_print_ui(std::string job_title, print_helper_print_ids print_id, std::function<void()> done)
{
    // Stored before the manager is called, because the task request and the pagination read them
    // later.
    print_job_title_ = std::move(job_title);
    print_id_.store(print_id);
    // The log outlives every page, so a late answer needs nothing of the helper.
    debug_log& log = dbg_log_;
    // Both the manager's answer and the catch below may try to finish. Sharing one function and
    // emptying it as it is taken makes done run at most once, even if the manager answers and then
    // throws; an empty done is skipped.
    auto finished = std::make_shared<std::function<void()>>(std::move(done));
    try {
        print_manager_.show_print_ui([&log, finished](print_manager::show_outcome outcome) {
            if (outcome) {
                log.log(error_line(outcome->message, outcome->result_code));
            }
            if (*finished) {
                std::exchange(*finished, nullptr)();
            }
        });
    } catch (const std::exception& error) {
        log.log(error_line(error.what(), 0));
        if (*finished) {
            std::exchange(*finished, nullptr)();
        }
    }
}

void print_helper::clear_state()
{
    // Declared outside the locked block, so the pages are let go only at the end, after the canvas
    // has been emptied and this lock released.
    std::vector<std::shared_ptr<print_page>> forgotten;
    {
        const std::lock_guard lock(print_preview_pages_mutex_);
        forgotten.swap(print_preview_pages_);
    }
    printing_canvas_.remove_all_pages();
}

void print_helper::print_task_requested(print_task_request& request)
{
    auto record = std::make_shared<task_record>();
    record->owner = liveness_;
    request.create_print_task(print_job_title_, [record](print_task& task, print_task_source_request& source_request) {
        // Held for the whole call, so a destructor on another thread waits. Once the helper is
        // gone, the task gets no source from here.
        const std::lock_guard lock(record->owner->mutex);
        if (record->owner->helper != nullptr) {
            record->owner->helper->print_task_source_requested(task, source_request, *record);
        }
    });
}

void print_helper::print_task_source_requested(print_task& task, print_task_source_request& request, task_record& record)
{
    helper_interface_.print_helper_options_set(*this, print_id_.load(), task);
    // Keeps the first subscription when the same task asks for its source again. The handler
    // captures only the owner, because holding the record would make it own its own subscription.
    if (!record.completed_hook.active()) {
        record.completed_hook = task.completed().subscribe([owner = record.owner](print_task_completion completion) {
            const std::lock_guard lock(owner->mutex);
            if (owner->helper != nullptr) {
                owner->helper->print_task_completed(completion);
            }
        });
    }
    if (print_document_source_ != nullptr) {
        request.set_source(*print_document_source_);
    }
}

void print_helper::print_task_completed(print_task_completion completion)
{
    if (completion == print_task_completion::failed) {
        dbg_log_.log(error_line("the print task failed", 0));
    }
    // Runs with the liveness lock held, so a host that blocks here also holds up the helper's
    // destructor on another thread.
    helper_interface_.print_helper_completed(*this, print_id_.load(), completion);
}

void print_helper::create_print_preview_pages(print_document& document, print_task_options& options)
{
    clear_state();
    // Held until the page count is reported, so a preview or add-pages handler on another thread
    // cannot see a half-built list. The host callbacks run under it, and the recursive mutex lets
    // them call clear_state on the same thread.
    const std::lock_guard lock(print_preview_pages_mutex_);
    const print_page_description description = options.get_page_description(0);
    const bool complete = build_pages(description);
    post_process_pages();
    // Follows the host's finishing step, so that what it changed is laid out before the page count
    // is announced.
    printing_canvas_.update_layout();
    document.set_preview_page_count(static_cast<std::int32_t>(print_preview_pages_.size()));
    if (!complete) {
        document.report_incomplete_job("The job has more than " + std::to_string(max_pages_per_job) + " pages.");
    }
}

bool print_helper::build_pages(const print_page_description& description)
{
    const double page_width = description.page_size.width;
    const double page_height = description.page_size.height;
    // The margins of both sides together: a page 800 wide with an imageable width of 760 has a
    // margin of 40 and a printable width of 760.
    const double margin_width = page_width - description.imageable_rect.width;
    const double margin_height = page_height - description.imageable_rect.height;
    const double printable_width = page_width - margin_width;
    const double printable_height = page_height - margin_height;
    const print_helper_print_ids print_id = print_id_.load();
    try {
        std::shared_ptr<print_page> page = helper_interface_.print_helper_get_page(*this, print_id, nullptr);
        print_page* previous = nullptr;
        while (page) {
            // Checked after the host has answered with one more page, so a job of exactly 2000
            // pages ends normally and a 2001st is refused.
            if (print_preview_pages_.size() == max_pages_per_job) {
                stop_pagination("the job reached " + std::to_string(max_pages_per_job) + " pages");
                return false;
            }
            print_body_grid* body_grid = page->find_body_grid();
            if (body_grid == nullptr) {
                // This page is neither laid out nor kept. The result is true because the limit did
                // not stop the job, so no incomplete job is reported.
                stop_pagination("a page has no body_grid");
                return true;
            }
            page->set_size(page_width, page_height);
            body_grid->set_size(printable_width, printable_height);
            printing_canvas_.append_page(page);
            // Only the new page: the pages before it are filled and keep their layout.
            printing_canvas_.lay_out_page(*page);
            helper_interface_.print_helper_populate_page(*this, print_id, *page, printable_width, printable_height,
                                                         description, previous);
            // Kept only once filled, so a page whose filling throws is not counted. The list's
            // ownership also keeps previous valid when page is replaced below.
            print_preview_pages_.push_back(page);
            previous = page.get();
            page = helper_interface_.print_helper_get_page(*this, print_id, previous);
        }
    } catch (const std::exception& error) {
        stop_pagination(std::string("the host failed: ") + error.what());
    }
    return true;
}

void print_helper::post_process_pages()
{
    // A copy, so a host that clears the pipeline from its callback cannot pull pages from under
    // the loop.
    const std::vector<std::shared_ptr<print_page>> pages = print_preview_pages_;
    const auto count = static_cast<std::int32_t>(pages.size());
    // If the host throws, the pages not yet reached miss this step but stay in the job.
    try {
        for (std::int32_t index = 0; index < count; ++index) {
            helper_interface_.print_helper_post_process_page(*this, print_id_.load(), *pages[static_cast<std::size_t>(index)],
                                                             index, count);
        }
    } catch (const std::exception& error) {
        stop_pagination(std::string("the host failed to finish a page: ") + error.what());
    }
}

void print_helper::stop_pagination(const std::string& why) const
{
    dbg_log_.log("Print pagination stopped: " + why + "; pages kept: " + std::to_string(print_preview_pages_.size()));
}

void print_helper::get_print_preview_page(print_document& document, std::int32_t page_number)
{
    const std::lock_guard lock(print_preview_pages_mutex_);
    // Page numbers start at 1: with three pages, 1 to 3 read indexes 0 to 2, while 0 or 4 sets
    // nothing. Testing the lower bound first keeps a negative number from being cast to a huge
    // index.
    if (page_number >= 1 && static_cast<std::size_t>(page_number) <= print_preview_pages_.size()) {
        document.set_preview_page(page_number, *print_preview_pages_[static_cast<std::size_t>(page_number) - 1]);
    }
}

void print_helper::add_print_pages(print_document& document)
{
    {
        const std::lock_guard lock(print_preview_pages_mutex_);
        for (const auto& page : print_preview_pages_) {
            document.add_page(*page);
        }
    }
    // Sent after the lock is released, and also when the list is empty.
    document.add_pages_complete();
}

}  // namespace Skorvan
