#pragma once

// A print manager that runs each job straight into a PDF file, with no dialog: one pagination on
// a high-resolution PDF printer of the chosen paper, then the task ends submitted (or failed when
// the file cannot be written). Tests print reports and label sheets through it and read the file
// back with pdfinfo and pdftotext. Borderless label sheets print to the paper's edge here as on
// the preview's printer.

#include "platform/print_manager.h"

#include <QPageSize>

#include <filesystem>
#include <optional>
#include <string>

namespace Skorvan {

class pdf_print_manager final : public print_manager {
public:
    explicit pdf_print_manager(std::filesystem::path output, QPageSize paper = QPageSize(QPageSize::A4));

    bool is_supported() override { return true; }
    std::unique_ptr<print_document> create_print_document() override;
    const event<print_task_request&>& print_task_requested() const override { return task_requested_; }
    void show_print_ui(std::function<void(show_outcome)> done) override;

    // Why the last job failed or was cut short, if it was.
    const std::optional<std::string>& last_failure() const { return last_failure_; }

private:
    std::filesystem::path output_;
    QPageSize paper_;
    event<print_task_request&> task_requested_;
    std::optional<std::string> last_failure_;
};

}  // namespace Skorvan
