/*
 * Binds the general sheet to the L7654 description and cell class; 4 columns by 10 rows give 40
 * labels, which the static members report without a sheet being made.
 */
#pragma once

#include "printing/avery_label_l7654.h"
#include "printing/avery_page.h"

#include <string>

namespace Skorvan {

// A printed Avery L7654 sheet.
class avery_page_l7654 final : public avery_page {
public:
    avery_page_l7654(const DataModels::application_settings& app_settings, label_view_factory& views)
        : avery_page(avery_l7654_sheet, app_settings, views)
    {
    }

    static std::int32_t type_labels_per_sheet() { return avery_l7654_sheet.labels_per_sheet(); }
    static std::string type_name() { return std::string(avery_l7654_sheet.name); }

private:
    // Called through create_label; the cell's class names the same sheet description as this page,
    // which add_label compares.
    std::shared_ptr<avery_label> make_label() override
    {
        return std::make_shared<avery_label_l7654>(app_settings(), views());
    }
};

}  // namespace Skorvan
