/*
 * Runs a print from request to completion inside one blocking call. show_print_ui() makes the
 * printer, starts a job on it and hands the preview dialog callbacks into that job. When the
 * dialog closes, its result and last failure are turned into a completion, the task is finished
 * and then `done` is called. The printer, the job and the dialog live only as long as that call.
 */
#include "platform/qt/qt_print_manager.h"

#include "platform/qt/qt_print_document.h"
#include "platform/qt/qt_print_job.h"
#include "platform/qt/qt_print_preview_dialog.h"

#include <QPrinter>

#include <memory>
#include <optional>
#include <string>

namespace Skorvan {

content_dialog_request print_error_dialog()
{
    return make_dismiss_dialog("Print error", "Unable to print.");
}

qt_print_manager::qt_print_manager(content_dialog_service& dialogs, QWidget* window) : dialogs_(dialogs), window_(window) {}

std::unique_ptr<print_document> qt_print_manager::create_print_document()
{
    return std::make_unique<qt_print_document>();
}

void qt_print_manager::show_print_error()
{
    dialogs_.show(print_error_dialog(), {});
}

void qt_print_manager::show_print_ui(std::function<void(show_outcome)> done)
{
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<qt_print_job> job;
    if (auto error = qt_print_job::start(task_requested_, printer, job)) {
        show_print_error();
        done(error);
        return;
    }
    // Each change of paper paginates again and may report an incomplete job again; the flag keeps
    // this to one message per preview.
    bool told = false;
    job->document()->incomplete_job = [this, &told](const std::string&) {
        if (!std::exchange(told, true)) {
            show_print_error();
        }
    };

    qt_print_job& running = *job;
    qt_print_preview_dialog dialog(printer,
                                   {[&running] { return running.prepare_preview(); },
                                    [&running] { return running.preview_page_count(); },
                                    [&running](std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip) {
                                        running.paint_preview_page(index, painter, device, pixels_per_dip);
                                    },
                                    [&running](QPrinter& target) { return running.paint(target); }},
                                   window_.data());
    dialog.setWindowTitle(QString::fromStdString(job->task().title()));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const std::optional<std::string> last_failure = dialog.last_failure();

    // The callback refers to `told` on this stack frame, so it is taken off the document, which
    // can outlive this call.
    if (qt_print_document* document = job->document()) {
        document->incomplete_job = nullptr;
    }
    print_task_completion completion = print_task_completion::canceled;
    if (accepted) {
        // The dialog is accepted even when printing failed, so acceptance alone does not mean
        // submitted; a failure left from a preview that was then closed counts as canceled.
        completion = last_failure ? print_task_completion::failed : print_task_completion::submitted;
    }
    if (completion == print_task_completion::failed) {
        show_print_error();
    }
    job->finish(completion);
    // A failed print also ends with no error here: `done` gets one only when the job could not
    // start.
    done(std::nullopt);
}

}  // namespace Skorvan
