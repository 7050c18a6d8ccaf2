/*
 * Binds the general sheet to the J8165 description and cell class; 2 columns by 4 rows give 8
 * labels, which the static members report without a sheet being made.
 */
#pragma once

#include "printing/avery_label_j8165.h"
#include "printing/avery_page.h"

#include <string>

namespace Skorvan {

// A printed Avery J8165 sheet.
class avery_page_j8165 final : public avery_page {
public:
    avery_page_j8165(const DataModels::application_settings& app_settings, label_view_factory& views)
        : avery_page(avery_j8165_sheet, app_settings, views)
    {
    }

    static std::int32_t type_labels_per_sheet() { return avery_j8165_sheet.labels_per_sheet(); }
    static std::string type_name() { return std::string(avery_j8165_sheet.name); }

private:
    // Hands over the settings and views the sheet itself uses, so the cells are drawn by the same
    // factory.
    std::shared_ptr<avery_label> make_label() override
    {
        return std::make_shared<avery_label_j8165>(app_settings(), views());
    }
};

}  // namespace Skorvan
