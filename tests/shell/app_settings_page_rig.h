#pragma once

// The settings page's logic on plain objects: a view that records what the page shows, a manual
// UI thread, scripted dialogs and pickers, a print pipeline and label sheets that record what the
// page asks of them, real log viewers on recording views, and background work held until the test
// runs it. The local folder is a fresh temporary one.

#include "model/application_settings_utils.h"
#include "model/debug_log.h"
#include "shell/app_settings_page.h"
#include "support/manual_executor.h"
#include "support/manual_time_source.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/temporary_folder.h"
#include "unit_pages/recording_unit_log_view.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::testing {

// Stands on both sides of the navigation host. The page adds and removes items through the public
// interface, the host calls back through the private one, and both directions end up in the fields
// below.
class recording_settings_view final : public app_settings_page_view_interface, private navigation_view_interface {
public:
    std::string box_text(settings_text_box box) const override
    {
        // A box that was never written reads as empty text, and looking it up adds no entry.
        const auto found = boxes.find(box);
        return found == boxes.end() ? std::string() : found->second;
    }
    void set_box_text(settings_text_box box, const std::string& text) override { boxes[box] = text; }
    void set_label_type_text(const std::string& text) override { label_type_text = text; }
    void set_mark_visible(settings_error_mark mark, bool visible) override { marks[mark] = visible; }
    void set_test_print_visible(bool visible) override { test_print_visible = visible; }
    // Keeps the whole sequence, so a test can see that progress was switched on and off again even
    // when it ends inactive.
    void set_timecode_progress_active(bool active) override { progress.push_back(active); }
    void set_message(const std::string& text, std::uint32_t argb) override
    {
        message = text;
        message_argb = argb;
    }
    void set_log_viewers_visible(bool visible) override { log_viewers_visible = visible; }
    navigation_host& nav_view() override { return host; }
    std::size_t insert_nav_item(std::size_t index, navigation_item item, navigation_page page) override
    {
        return host.insert_item(index, std::move(item), page);
    }
    void remove_nav_item(std::size_t index) override { host.remove_item(index); }

    // The marks shown now.
    std::vector<settings_error_mark> shown_marks() const
    {
        std::vector<settings_error_mark> shown;
        // Hidden marks stay in the map as false and are skipped. The result follows the order of
        // the enum values, not the order in which the marks were set.
        for (const auto& [mark, visible] : marks) {
            if (visible) {
                shown.push_back(mark);
            }
        }
        return shown;
    }
    bool progress_active() const { return !progress.empty() && progress.back(); }

    std::map<settings_text_box, std::string> boxes;
    std::string label_type_text;
    std::map<settings_error_mark, bool> marks;
    // Empty until the page first sets it, which tells "never set" apart from "set to hidden".
    // `log_viewers_visible` works the same way.
    std::optional<bool> test_print_visible;
    std::vector<bool> progress;
    std::string message;
    std::uint32_t message_argb = 0;
    std::optional<bool> log_viewers_visible;
    // Kept for comparing addresses only: a closed page may be destroyed while its pointer remains
    // here. Null stands for an emptied content area.
    std::vector<const ui_interface*> shown_pages;
    std::vector<std::optional<std::string>> headers;
    // Declared after the vectors its callbacks append to, so they are built before the host and
    // destroyed after it.
    navigation_host host{*this};

private:
    void show_page(const navigation_page& page) override { shown_pages.push_back(page.contract); }
    void show_header(const std::optional<std::string>& header) override { headers.push_back(header); }
};

// A label sheet that takes `capacity` cells and records their bodies.
class fake_label_sheet final : public label_page_interface {
public:
    struct cell final : label_interface {
        void set_body(std::shared_ptr<print_element> b) override { body = std::move(b); }
        std::shared_ptr<print_element> body;
    };

    fake_label_sheet(std::string sheet_name, std::int32_t capacity) : name_(std::move(sheet_name)), capacity_(capacity) {}

    std::shared_ptr<label_interface> create_label() override
    {
        // Counts cells made, including those later refused, so it can exceed the size of `placed`.
        ++created;
        return std::make_shared<cell>();
    }
    bool add_label(std::shared_ptr<label_interface> label) override
    {
        // With a capacity of 8, the eighth label finds 7 placed and is taken; the ninth finds 8,
        // is refused and leaves the sheet unchanged.
        if (static_cast<std::int32_t>(placed.size()) >= capacity_) {
            return false;
        }
        // The cast is unchecked, so only labels that came from `create_label` may be passed in.
        placed.push_back(std::static_pointer_cast<cell>(label));
        return true;
    }
    std::int32_t labels_per_sheet() override { return capacity_; }
    std::string name() override { return name_; }
    void set_size(double, double) override {}
    print_body_grid* find_body_grid() override { return nullptr; }
    void unloaded() override {}

    std::vector<std::shared_ptr<cell>> placed;
    int created = 0;

private:
    std::string name_;
    std::int32_t capacity_;
};

// The window's print manager as far as the settings page asks it: whether printing works here.
// The page never drives it itself; its print pipeline does.
class fake_print_manager final : public print_manager {
public:
    bool is_supported() override { return supported; }
    std::unique_ptr<print_document> create_print_document() override { return nullptr; }
    const event<print_task_request&>& print_task_requested() const override { return task_requested_; }
    // Answers before returning, with no outcome, so a caller's callback runs inside its own call.
    void show_print_ui(std::function<void(show_outcome)> done) override { done(std::nullopt); }

    bool supported = true;

private:
    event<print_task_request&> task_requested_;
};

// The test print's pipeline and sheets: records each pipeline's registrations and print requests.
class fake_test_print_support final : public test_print_support {
public:
    // Shared between the pipeline and the test, so the counts can still be read after the page has
    // destroyed the pipeline.
    struct pipeline_record {
        print_helper_interface* host = nullptr;
        print_manager* manager = nullptr;
        int registrations = 0;
        int unregistrations = 0;
        std::vector<std::pair<std::string, print_helper_print_ids>> shown;
    };

    class pipeline final : public test_print_pipeline {
    public:
        explicit pipeline(std::shared_ptr<pipeline_record> r) : record(std::move(r)) {}
        void register_for_printing() override { ++record->registrations; }
        void unregister() override { ++record->unregistrations; }
        completion<void> show_print_ui_async(std::string job_title, print_helper_print_ids print_id) override
        {
            record->shown.emplace_back(std::move(job_title), print_id);
            // Already complete when returned, so a caller has no print dialog to wait for.
            return completion<void>::from_value({});
        }
        std::shared_ptr<pipeline_record> record;
    };

    std::unique_ptr<test_print_pipeline> create_print_helper(debug_log&, print_helper_interface& host,
                                                             print_manager& manager) override
    {
        auto record = std::make_shared<pipeline_record>();
        record->host = &host;
        record->manager = &manager;
        pipelines.push_back(record);
        return std::make_unique<pipeline>(record);
    }
    std::shared_ptr<label_page_interface> create_label_page(std::string_view label_type,
                                                            DataModels::application_settings& settings) override
    {
        // Noted before the type is looked at, so it is set even when the type is unknown and no
        // sheet is made.
        sheets_settings = &settings;
        if (label_type == "Avery J8165") {
            sheets.push_back(std::make_shared<fake_label_sheet>("Avery J8165", 8));
        } else if (label_type == "Avery L7654") {
            sheets.push_back(std::make_shared<fake_label_sheet>("Avery L7654", 40));
        } else {
            return nullptr;
        }
        // The caller shares the very sheet kept in `sheets`, so labels it adds show up in the
        // test's list.
        return sheets.back();
    }

    std::vector<std::shared_ptr<pipeline_record>> pipelines;
    std::vector<std::shared_ptr<fake_label_sheet>> sheets;
    DataModels::application_settings* sheets_settings = nullptr;
};

// A print task whose only option is its bordering.
class fake_print_task final : public print_task, private print_task_options {
public:
    const std::string& title() const override { return title_; }
    print_task_options& options() override { return *this; }
    const event<print_task_completion>& completed() const override { return completed_; }

    print_page_description get_page_description(std::uint32_t) override { return {}; }
    print_bordering bordering() const override { return bordering_; }
    void set_bordering(print_bordering bordering) override { bordering_ = bordering; }

private:
    std::string title_ = "test";
    print_bordering bordering_ = print_bordering::default_bordering;
    event<print_task_completion> completed_;
};

// Real viewers, each on a recording view of its own.
class recording_viewer_factory final : public unit_log_view_page_factory {
public:
    recording_viewer_factory(ui_dispatcher& ui, executor& work) : ui_(ui), work_(work) {}

    made_unit_log_view_page make_unit_log_view_page(const debug_log& dbg_log, unit_log_content content,
                                                    unit_log_view_page_events& events) override
    {
        // The view is stored first because the viewer is created with a reference to it. Each is
        // allocated separately, so growing the vector does not move a view in use. Views are not
        // removed here, so an index keeps meaning the same viewer after others close.
        views.push_back(std::make_unique<recording_unit_log_view>());
        return {unit_log_view_page::create(dbg_log, std::move(content), events, *views.back(), ui_, work_), nullptr};
    }

    std::vector<std::unique_ptr<recording_unit_log_view>> views;

private:
    ui_dispatcher& ui_;
    executor& work_;
};

struct app_settings_page_rig {
    // The page is made in the constructor body, when all the members it refers to have been built.
    app_settings_page_rig() : app_settings(DataModels::application_settings_utils::default_settings()) { make_page(); }
    ~app_settings_page_rig()
    {
        // A dialog or picker left open closes, so no handler is left waiting.
        while (dialogs.open_count() > 0) {
            dialogs.answer_open(content_dialog_result::none);
        }
        while (pickers.open_count() > 0) {
            pickers.answer_open(std::nullopt);
        }
        // Lets whatever waited for those answers run while the page still exists.
        finish();
        page.reset();
        // Runs what the destruction of the page may have queued, while the view and the other
        // members are still alive.
        work.run_all();
        ui.run_until_idle();
    }

    void make_page()
    {
        // When called again, the new page is built before the assignment destroys the old one, so
        // for a moment both are attached to the same view and settings.
        page = std::make_unique<AppSettingsPage>(
            dbg_log, calib_activation, *app_settings, view,
            app_settings_page_services{ui, dialogs, pickers, page_printing, page_test_prints, viewers, wall_clock, work});
    }

    // The row of that sheet type ("Avery J8165"), chosen in the grid.
    void choose(std::string_view label_type)
    {
        // The row number handed to the page is the position in this list, and the first match
        // wins. A type that is not listed throws, so a misspelt name fails the test instead of
        // leaving the earlier choice in place.
        const auto& list = app_settings->labels_settings;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->label_type() == label_type) {
                page->label_settings_grid_selection_changed(i);
                return;
            }
        }
        throw std::logic_error("no such label type");
    }

    // Changes only what the box holds. The page is not told and sees the text when it next reads
    // the box.
    void type(settings_text_box box, std::string text) { view.boxes[box] = std::move(text); }

    // Background work and what it posts, until neither has anything left.
    void finish()
    {
        // Background work may post to the UI thread and UI callbacks may queue more work, so one
        // pass is not enough. The loop ends after a round in which both ran nothing, 0 + 0. The
        // sum makes sure both queues are run every round; `||` would skip the second whenever the
        // first had work.
        while (work.run_all() + ui.run_until_idle() > 0) {
        }
    }

    // Declared first, so the temporary folder is there before the other members are built and goes
    // away after them.
    temporary_data_folder data_folder;
    debug_log dbg_log;
    DataModels::calibration_activation calib_activation;
    std::shared_ptr<DataModels::application_settings> app_settings;
    manual_wait_clock clock;
    // Members below are built from those above: `ui` needs `clock`, and `viewers` needs `ui` and
    // `work`. Keep this order.
    manual_ui_dispatcher ui{clock};
    manual_executor work;
    manual_wall_time_source wall_clock;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    fake_print_manager window_printing;
    fake_test_print_support test_prints;
    // What make_page hands the page; a test sets either to none to take printing away.
    print_manager* page_printing = &window_printing;
    test_print_support* page_test_prints = &test_prints;
    recording_viewer_factory viewers{ui, work};
    recording_settings_view view;
    // Last, because the page refers to the members above and must not outlive them.
    std::unique_ptr<AppSettingsPage> page;
};

}  // namespace Skorvan::testing
