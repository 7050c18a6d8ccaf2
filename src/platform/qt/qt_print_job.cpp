/*
 * Carries one print task from the request to its completion. start() raises the request, takes the
 * task a handler makes, asks that task for its document and builds the job from the two. The job
 * owns the task but only points to the document, so the later calls go through document(), which
 * checks the life token first. Exceptions from handlers and painting end here as error texts, or
 * as a blank page in the preview.
 */
#include "platform/qt/qt_print_job.h"

#include <exception>

namespace Skorvan {

qt_print_job::qt_print_job(std::unique_ptr<qt_print_task> task, qt_print_document& document)
    : task_(std::move(task)), document_(&document), life_(document.life())
{
}

std::optional<print_ui_error> qt_print_job::start(const event<print_task_request&>& task_requested, QPrinter& printer,
                                                  std::unique_ptr<qt_print_job>& job)
{
    struct request final : print_task_request {
        explicit request(QPrinter& target) : printer(target) {}
        print_task& create_print_task(std::string title, source_handler source_requested) override
        {
            made = std::make_unique<qt_print_task>(std::move(title), std::move(source_requested), printer);
            return *made;
        }
        QPrinter& printer;
        std::unique_ptr<qt_print_task> made;
    } asked(printer);

    try {
        // The handler has to call create_print_task before raise() returns: the request lives on
        // this stack frame, and `made` is read right after.
        task_requested.raise(asked);
        if (!asked.made) {
            return print_ui_error{"No page asked to print.", 0};
        }
        // The cast gives null both when the handler set no source and when the source is of
        // another type, so one check covers both.
        auto* document = dynamic_cast<qt_print_document*>(asked.made->request_source());
        if (document == nullptr) {
            return print_ui_error{"The print task has no document.", 0};
        }
        job.reset(new qt_print_job(std::move(asked.made), *document));
    } catch (const std::exception& error) {
        return print_ui_error{error.what(), 0};
    }
    return std::nullopt;
}

std::optional<std::string> qt_print_job::paint(QPrinter& printer)
{
    qt_print_document* current = document();
    // Two ways to be gone: the document was destroyed, or it still exists but its pipeline no
    // longer listens to paginate, in which case its page pointers may dangle.
    if (current == nullptr || !current->subscribed()) {
        return "The page that printed has gone.";
    }
    try {
        return current->paint(printer, task_->options());
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

std::optional<std::string> qt_print_job::prepare_preview()
{
    qt_print_document* current = document();
    if (current == nullptr || !current->subscribed()) {
        return "The page that printed has gone.";
    }
    try {
        current->prepare_pages(task_->options());
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::size_t qt_print_job::preview_page_count() const
{
    const qt_print_document* current = document();
    return current == nullptr ? 0 : current->prepared_page_count();
}

void qt_print_job::paint_preview_page(std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip)
{
    if (qt_print_document* current = document()) {
        try {
            current->paint_prepared_page(index, painter, device, pixels_per_dip);
        } catch (const std::exception&) {
            // A page that cannot be painted stays blank in the preview; printing reports it.
        }
    }
}

void qt_print_job::finish(print_task_completion completion)
{
    qt_print_document* current = document();
    // This overrides even a submitted or failed outcome, so the task's listeners hear abandoned
    // whatever the dialog returned.
    if (current == nullptr || !current->subscribed()) {
        completion = print_task_completion::abandoned;
    }
    task_->complete(completion);
}

}  // namespace Skorvan
