#pragma once

// What both Qt print managers share: the print-task request to the registered pipeline, the
// task's document, and the task's completion.

#include "platform/print_manager.h"
#include "platform/qt/qt_print_document.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace Skorvan {

class qt_print_job {
public:
    // Asks the pipeline for a task on this printer and the task for its document; the error when
    // either does not come.
    static std::optional<print_ui_error> start(const event<print_task_request&>& task_requested, QPrinter& printer,
                                               std::unique_ptr<qt_print_job>& job);

    qt_print_task& task() { return *task_; }
    // Null once the pipeline that gave the document has gone.
    qt_print_document* document() const { return life_.expired() ? nullptr : document_; }

    // Paints the whole job onto the printer; the reason when it could not.
    std::optional<std::string> paint(QPrinter& printer);
    // Builds the job for the printer's sheet for a preview, painting nothing; the reason when it
    // could not.
    std::optional<std::string> prepare_preview();
    std::size_t preview_page_count() const;
    // Paints one page of the preview's job; nothing once the pipeline has gone.
    void paint_preview_page(std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip);
    // Abandoned when the pipeline unregistered or went while the job ran.
    void finish(print_task_completion completion);

private:
    qt_print_job(std::unique_ptr<qt_print_task> task, qt_print_document& document);

    std::unique_ptr<qt_print_task> task_;
    qt_print_document* document_;
    std::weak_ptr<void> life_;
};

}  // namespace Skorvan
