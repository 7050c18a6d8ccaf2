/*
 * Supplies the two things a test print needs: a pipeline that drives the print helper, and the
 * label page to print. The pipelines draw on one canvas that the support object owns, while the
 * pipeline itself belongs to the caller. A small adapter turns the helper's callback into a
 * completion that the caller can wait for.
 */
#include "shell/qt/qt_test_print_support.h"

#include "printing/label_paging.h"
#include "printing/print_helper.h"

#include <string>
#include <utility>

namespace Skorvan {

namespace {

class helper_pipeline final : public test_print_pipeline {
public:
    helper_pipeline(debug_log& log, print_canvas& canvas, print_helper_interface& host, print_manager& manager)
        : helper_(log, canvas, host, manager)
    {
    }

    void register_for_printing() override { helper_.register_for_printing(); }
    void unregister() override { helper_.unregister(); }

    completion<void> show_print_ui_async(std::string job_title, print_helper_print_ids print_id) override
    {
        // The lambda keeps its own copy of the source, since this local one is gone if the
        // callback runs after the return. The lambda is not mutable, so set_value has to stay
        // callable on a const source.
        completion_source<void> shown;
        helper_.show_print_ui(std::move(job_title), print_id, [shown] { shown.set_value({}); });
        return shown.get_completion();
    }

private:
    print_helper helper_;
};

}  // namespace

qt_test_print_support::qt_test_print_support(QWidget* host_page) : canvas_(std::make_unique<qt_print_canvas>(host_page)) {}

qt_test_print_support::~qt_test_print_support() = default;

std::unique_ptr<test_print_pipeline> qt_test_print_support::create_print_helper(debug_log& dbg_log,
                                                                                print_helper_interface& host,
                                                                                print_manager& manager)
{
    // Repeated calls give separate pipelines over the same canvas, so this object has to outlive
    // them.
    return std::make_unique<helper_pipeline>(dbg_log, *canvas_, host, manager);
}

std::shared_ptr<label_page_interface> qt_test_print_support::create_label_page(std::string_view label_type,
                                                                               DataModels::application_settings& app_settings)
{
    return make_avery_page(label_type, app_settings, views_);
}

}  // namespace Skorvan
