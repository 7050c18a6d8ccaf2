/*
 * Sets up a PDF printer, starts a job on it through the task-requested event, paints, finishes the
 * job and calls back, all before show_print_ui returns. The callback gets an error when the job
 * could not start; a painting failure shows in last_failure_ and in the task's completion instead.
 */
#include "platform/qt/pdf_print_manager.h"

#include "platform/qt/qt_print_document.h"
#include "platform/qt/qt_print_job.h"

#include <QPrinter>

#include <memory>
#include <utility>

namespace Skorvan {

pdf_print_manager::pdf_print_manager(std::filesystem::path output, QPageSize paper)
    : output_(std::move(output)), paper_(std::move(paper))
{
}

std::unique_ptr<print_document> pdf_print_manager::create_print_document()
{
    return std::make_unique<qt_print_document>();
}

void pdf_print_manager::show_print_ui(std::function<void(show_outcome)> done)
{
    last_failure_.reset();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(output_.string()));
    printer.setPageSize(paper_);
    std::unique_ptr<qt_print_job> job;
    if (auto error = qt_print_job::start(task_requested_, printer, job)) {
        last_failure_ = error->message;
        done(error);
        return;
    }
    job->document()->incomplete_job = [this](const std::string& reason) { last_failure_ = reason; };
    const std::optional<std::string> failure = job->paint(printer);
    // The handler captures this, so it is taken off once painting is over; the document is fetched
    // again and tested, as the job may not have one by then.
    if (qt_print_document* document = job->document()) {
        document->incomplete_job = nullptr;
    }
    if (failure) {
        last_failure_ = failure;
    }
    job->finish(failure ? print_task_completion::failed : print_task_completion::submitted);
    done(std::nullopt);
}

}  // namespace Skorvan
