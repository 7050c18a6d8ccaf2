#pragma once

// The settings page's test print: one sheet of the chosen type with a plain rectangle in every
// cell, printed borderless, so the user can check the adjustments just typed against the paper.
// The page's print callbacks hand over to it:
//
//     test_print_pressed:          if (test_sheet.prepare(selected_type)) confirm, then
//                                  helper.show_print_ui_async(label_test_sheet::job_title, PRINT_ID_NONE);
//     print_helper_get_page:       return test_sheet.get_page(previous);
//     print_helper_populate_page:  test_sheet.populate_page(page);
//     print_helper_options_set:    label_test_sheet::options_set(task);

#include "model/application_settings.h"
#include "platform/print_manager.h"
#include "platform/print_page.h"
#include "printing/avery_page.h"
#include "printing/label_sheet_views.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

class label_test_sheet {
public:
    static constexpr const char* job_title = "Skorvan Firing unit test labels";

    label_test_sheet(const DataModels::application_settings& settings, label_view_factory& views);

    // Chooses the sheet type by its name; false (nothing prepared) for any other name.
    bool prepare(std::string_view sheet_type_name);
    // The job's only page: a new sheet of the prepared type when no previous page is given, none
    // otherwise. Each pagination gets a fresh sheet, since the last one let go of its cells when
    // it left the printing canvas.
    std::shared_ptr<avery_page> get_page(const print_page* previous_page);
    // A plain rectangle in every cell.
    void populate_page(print_page& page);
    // Label sheets print to the paper's edge.
    static void options_set(print_task& task);

private:
    const DataModels::application_settings& settings_;
    label_view_factory& views_;
    std::optional<std::string> sheet_type_name_;
};

}  // namespace Skorvan
