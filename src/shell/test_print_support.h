#pragma once

// What the settings page's test print needs besides the print host contract and the window's
// print manager: a print pipeline for each time the page is shown, and the label sheet pages. The
// application gets one once the print pipeline and the label sheets are part of it; until then the
// page has none and hides its test print.

#include "platform/completion.h"
#include "printing/label_page_interface.h"
#include "printing/print_helper_interface.h"
#include "printing/print_helper_print_ids.h"

#include <memory>
#include <string>
#include <string_view>

namespace Skorvan {

class debug_log;
class print_manager;

namespace DataModels {
class application_settings;
}

// The page's hold on one print_helper: it prints nothing until registered and asked.
class test_print_pipeline {
public:
    virtual ~test_print_pipeline() = default;

    // Creates the print document and registers with the window's print manager, so the print
    // dialog can ask the host for pages.
    virtual void register_for_printing() = 0;
    // Removes every registration made by register_for_printing.
    virtual void unregister() = 0;
    // Keeps the title and id for the next print task and shows the print dialog. A failure is
    // written to the debug log, never shown, and the result still completes.
    virtual completion<void> show_print_ui_async(std::string job_title, print_helper_print_ids print_id) = 0;
};

class test_print_support {
public:
    virtual ~test_print_support() = default;

    // A new unregistered pipeline that prints for `host` on the page's printing canvas.
    virtual std::unique_ptr<test_print_pipeline> create_print_helper(debug_log& dbg_log, print_helper_interface& host,
                                                                     print_manager& manager) = 0;
    // A new sheet page of that sheet type ("Avery J8165", "Avery L7654") whose margins come from the
    // stored label settings; none for a type the application has no sheet for.
    virtual std::shared_ptr<label_page_interface> create_label_page(std::string_view label_type,
                                                                    DataModels::application_settings& app_settings) = 0;
};

}  // namespace Skorvan
