#pragma once

// A print manager for tests of printing hosts and of the print pipeline: it plays the platform's
// part of a print job step by step as the test asks (show the dialog, ask for a task and its
// source, paginate, ask for a preview page or for all pages, complete the task), and records what
// the pipeline answered.
//
//     scripted_print_manager printing;
//     helper.register_for_printing();
//     helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
//     printing.document().paginate_with(a4_options());
//     EXPECT_EQ(printing.document().preview_page_counts.back(), 3);
//     printing.task().complete(print_task_completion::submitted);

#include "platform/print_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

// An A4 sheet (210 x 297 mm) in device-independent pixels, with the given margins in pixels.
inline print_page_description a4_page_description(double margin = 0)
{
    constexpr double width = 210.0 / 25.4 * 96;
    constexpr double height = 297.0 / 25.4 * 96;
    return {{width, height}, {margin, margin, width - 2 * margin, height - 2 * margin}, 96, 96};
}

class scripted_print_task_options final : public print_task_options {
public:
    explicit scripted_print_task_options(print_page_description description = a4_page_description())
        : description_(description)
    {
    }

    print_page_description get_page_description(std::uint32_t) override { return description_; }
    print_bordering bordering() const override { return bordering_; }
    void set_bordering(print_bordering bordering) override { bordering_ = bordering; }

private:
    print_page_description description_;
    print_bordering bordering_ = print_bordering::default_bordering;
};

class scripted_print_document final : public print_document, public print_document_source {
public:
    print_document_source& document_source() override { return *this; }
    const event<print_document&, print_task_options&>& paginate() const override { return paginate_; }
    const event<print_document&, std::int32_t>& get_preview_page() const override { return get_preview_page_; }
    const event<print_document&>& add_pages() const override { return add_pages_; }

    void set_preview_page_count(std::int32_t count) override { preview_page_counts.push_back(count); }
    void set_preview_page(std::int32_t page_number, print_page& page) override { preview_pages.emplace_back(page_number, &page); }
    void add_page(print_page& page) override { added_pages.push_back(&page); }
    void add_pages_complete() override { ++add_pages_completed; }
    void report_incomplete_job(const std::string& reason) override { incomplete_reasons.push_back(reason); }

    // The platform's requests.
    void paginate_with(print_task_options& options) { paginate_.raise(*this, options); }
    void request_preview_page(std::int32_t page_number) { get_preview_page_.raise(*this, page_number); }
    void request_all_pages() { add_pages_.raise(*this); }

    std::vector<std::int32_t> preview_page_counts;
    std::vector<std::pair<std::int32_t, print_page*>> preview_pages;
    std::vector<print_page*> added_pages;
    int add_pages_completed = 0;
    std::vector<std::string> incomplete_reasons;

private:
    event<print_document&, print_task_options&> paginate_;
    event<print_document&, std::int32_t> get_preview_page_;
    event<print_document&> add_pages_;
};

class scripted_print_task final : public print_task {
public:
    scripted_print_task(std::string title, print_task_request::source_handler source_requested)
        : title_(std::move(title)), source_requested_(std::move(source_requested))
    {
    }

    const std::string& title() const override { return title_; }
    print_task_options& options() override { return options_; }
    const event<print_task_completion>& completed() const override { return completed_; }

    // The platform asks the task for its document; the answer lands in `source`.
    void request_source()
    {
        struct request final : print_task_source_request {
            print_document_source* given = nullptr;
            void set_source(print_document_source& source) override { given = &source; }
        } answer;
        source_requested_(*this, answer);
        source = answer.given;
    }

    // Safe from any thread, as the platform's completion is.
    void complete(print_task_completion completion) { completed_.raise(completion); }

    print_document_source* source = nullptr;

private:
    std::string title_;
    print_task_request::source_handler source_requested_;
    scripted_print_task_options options_;
    event<print_task_completion> completed_;
};

class scripted_print_manager final : public print_manager {
public:
    bool is_supported() override { return supported; }

    std::unique_ptr<print_document> create_print_document() override
    {
        auto document = std::make_unique<scripted_print_document>();
        documents_.push_back(document.get());
        return document;
    }

    const event<print_task_request&>& print_task_requested() const override { return task_requested_; }

    // Unless a failure is scripted: asks for a task, asks it for its source, then reports the
    // dialog shown.
    void show_print_ui(std::function<void(show_outcome)> done) override
    {
        ++shows;
        if (throw_on_show) {
            throw std::runtime_error(*throw_on_show);
        }
        if (show_failure) {
            done(show_failure);
            return;
        }
        if (scripted_print_task* created = request_task()) {
            created->request_source();
        }
        done(std::nullopt);
    }

    // A task request as the platform raises it, also without a dialog shown by the application
    // (the system's own print command); null when no subscriber made a task. `last_request_answers`
    // tells how many subscribers made one: the platform takes only one task per request.
    scripted_print_task* request_task()
    {
        struct request final : print_task_request {
            std::unique_ptr<scripted_print_task> made;
            int answers = 0;
            print_task& create_print_task(std::string title, source_handler source_requested) override
            {
                ++answers;
                made = std::make_unique<scripted_print_task>(std::move(title), std::move(source_requested));
                return *made;
            }
        } asked;
        task_requested_.raise(asked);
        last_request_answers = asked.answers;
        if (!asked.made) {
            return nullptr;
        }
        tasks_.push_back(std::move(asked.made));
        return tasks_.back().get();
    }

    // The document of the latest registration; valid while its pipeline lives.
    scripted_print_document& document()
    {
        if (documents_.empty()) {
            throw std::logic_error("no print document was created");
        }
        return *documents_.back();
    }
    std::size_t document_count() const { return documents_.size(); }

    scripted_print_task& task()
    {
        if (tasks_.empty()) {
            throw std::logic_error("no print task was created");
        }
        return *tasks_.back();
    }
    std::size_t task_count() const { return tasks_.size(); }

    bool supported = true;
    std::optional<print_ui_error> show_failure;
    std::optional<std::string> throw_on_show;
    int shows = 0;
    int last_request_answers = 0;

private:
    event<print_task_request&> task_requested_;
    std::vector<scripted_print_document*> documents_;
    std::vector<std::unique_ptr<scripted_print_task>> tasks_;
};

}  // namespace Skorvan::testing
