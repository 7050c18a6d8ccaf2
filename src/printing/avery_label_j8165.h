#pragma once

#include "printing/avery_label.h"

namespace Skorvan {

// A label of the Avery J8165 sheet.
class avery_label_j8165 final : public avery_label {
public:
    avery_label_j8165(const DataModels::application_settings& app_settings, label_view_factory& views)
        : avery_label(avery_j8165_sheet, app_settings, views)
    {
    }
};

}  // namespace Skorvan
