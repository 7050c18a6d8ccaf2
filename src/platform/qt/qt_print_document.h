#pragma once

// The Qt print document, task and task options behind both Qt print managers (the preview dialog
// and the straight-to-PDF job). Each paint of a printer is one whole job: the document asks for
// pagination with the printer's page layout, asks for all pages and paints them in order, each
// scaled from device-independent pixels to the printer's resolution, so text and shapes stay
// vector.

#include "platform/print_manager.h"

#include <QPrinter>

#include <cstddef>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// The sheet as the printer's page layout gives it: the full page and its paint rectangle.
class qt_print_task_options final : public print_task_options {
public:
    explicit qt_print_task_options(QPrinter& printer) : printer_(printer) {}

    print_page_description get_page_description(std::uint32_t page_index) override;
    print_bordering bordering() const override { return bordering_; }
    // Borderless prints the full page with no margins.
    void set_bordering(print_bordering bordering) override;

private:
    QPrinter& printer_;
    print_bordering bordering_ = print_bordering::default_bordering;
};

class qt_print_task final : public print_task {
public:
    qt_print_task(std::string title, print_task_request::source_handler source_requested, QPrinter& printer)
        : title_(std::move(title)), source_requested_(std::move(source_requested)), options_(printer)
    {
    }

    const std::string& title() const override { return title_; }
    print_task_options& options() override { return options_; }
    const event<print_task_completion>& completed() const override { return completed_; }

    // The document the task's source handler gives, or null.
    print_document_source* request_source();
    void complete(print_task_completion completion) { completed_.raise(completion); }

private:
    std::string title_;
    print_task_request::source_handler source_requested_;
    qt_print_task_options options_;
    event<print_task_completion> completed_;
};

class qt_print_document final : public print_document, public print_document_source {
public:
    qt_print_document();

    print_document_source& document_source() override { return *this; }
    const event<print_document&, print_task_options&>& paginate() const override { return paginate_; }
    const event<print_document&, std::int32_t>& get_preview_page() const override { return get_preview_page_; }
    const event<print_document&>& add_pages() const override { return add_pages_; }

    void set_preview_page_count(std::int32_t count) override { preview_page_count_ = count; }
    // There is no per-page preview request in Qt: the preview shows the painted job.
    void set_preview_page(std::int32_t, print_page&) override {}
    void add_page(print_page& page) override { added_.push_back(&page); }
    void add_pages_complete() override {}
    void report_incomplete_job(const std::string& reason) override;

    // Builds the job for the printer and paints every page; the reason when it could not.
    std::optional<std::string> paint(QPrinter& printer, print_task_options& options);

    // Builds the job for the sheet `options` describe without painting it, so a preview paints
    // only the pages it shows.
    void prepare_pages(print_task_options& options);
    std::size_t prepared_page_count() const { return prepared_.size(); }
    // Paints a prepared page onto `device` at `pixels_per_dip` device pixels to a device-independent
    // pixel; nothing once the pipeline has unregistered, whose pages may be gone.
    void paint_prepared_page(std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip);

    // Whether a pipeline still listens (it has not unregistered).
    bool subscribed() const { return !paginate_.empty(); }
    std::int32_t preview_page_count() const { return preview_page_count_; }

    // Told when a pagination is cut short.
    std::function<void(const std::string& reason)> incomplete_job;
    // Lets a running job see that the document went away with its pipeline.
    std::weak_ptr<void> life() const { return life_; }

private:
    event<print_document&, print_task_options&> paginate_;
    event<print_document&, std::int32_t> get_preview_page_;
    event<print_document&> add_pages_;
    std::vector<print_page*> added_;
    std::vector<print_page*> prepared_;  // the pages of the last job built
    std::int32_t preview_page_count_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Skorvan
