/*
 * Prints one test sheet of a named type with a rectangle in every cell. prepare must accept a
 * sheet name before get_page hands out a sheet, which populate_page then fills.
 */
#include "printing/label_test_sheet.h"

#include "printing/label_paging.h"

#include <utility>

namespace Skorvan {

label_test_sheet::label_test_sheet(const DataModels::application_settings& settings, label_view_factory& views)
    : settings_(settings), views_(views)
{
}

bool label_test_sheet::prepare(std::string_view sheet_type_name)
{
    if (sheet_type_name != avery_j8165_sheet.name && sheet_type_name != avery_l7654_sheet.name) {
        // Dropping an earlier choice makes get_page return none after a refused name.
        sheet_type_name_.reset();
        return false;
    }
    sheet_type_name_ = std::string(sheet_type_name);
    return true;
}

std::shared_ptr<avery_page> label_test_sheet::get_page(const print_page* previous_page)
{
    if (previous_page != nullptr || !sheet_type_name_) {
        return nullptr;
    }
    return make_avery_page(*sheet_type_name_, settings_, views_);
}

void label_test_sheet::populate_page(print_page& page)
{
    auto* sheet = dynamic_cast<avery_page*>(&page);
    if (sheet == nullptr) {
        return;
    }
    // Ends only when add_label refuses a cell; that last cell, already given its body, is
    // discarded.
    for (;;) {
        auto cell = sheet->create_label();
        cell->set_body(views_.make_rectangle());
        if (!sheet->add_label(std::move(cell))) {
            return;
        }
    }
}

void label_test_sheet::options_set(print_task& task)
{
    task.options().set_bordering(print_bordering::borderless);
}

}  // namespace Skorvan
