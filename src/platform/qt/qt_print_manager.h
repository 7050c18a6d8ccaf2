#pragma once

// The application's print manager: the print dialog is a print preview (qt_print_preview_dialog)
// over a high-resolution printer. Opening the preview and every change of paper or orientation
// paginate the job anew, and the preview paints only the pages it shows; printing from the preview
// paints the whole job on the printer. The task ends when the
// modal preview closes: printed, cancelled, failed or abandoned (its page unregistered meanwhile).
// A failure is shown as "Print error" / "Unable to print.".

#include "platform/content_dialog_service.h"
#include "platform/print_manager.h"

#include <QPointer>
#include <QWidget>

namespace Skorvan {

class qt_print_manager final : public print_manager {
public:
    qt_print_manager(content_dialog_service& dialogs, QWidget* window);

    // Qt can always print, to a printer or to a PDF file.
    bool is_supported() override { return true; }
    std::unique_ptr<print_document> create_print_document() override;
    const event<print_task_request&>& print_task_requested() const override { return task_requested_; }
    void show_print_ui(std::function<void(show_outcome)> done) override;

private:
    void show_print_error();

    content_dialog_service& dialogs_;
    QPointer<QWidget> window_;
    event<print_task_request&> task_requested_;
};

// Shared by the Qt print managers: the one message a user sees when printing fails.
content_dialog_request print_error_dialog();

}  // namespace Skorvan
