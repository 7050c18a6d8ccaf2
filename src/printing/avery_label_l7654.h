#pragma once

#include "printing/avery_label.h"

namespace Skorvan {

// A label of the Avery L7654 sheet.
class avery_label_l7654 final : public avery_label {
public:
    avery_label_l7654(const DataModels::application_settings& app_settings, label_view_factory& views)
        : avery_label(avery_l7654_sheet, app_settings, views)
    {
    }
};

}  // namespace Skorvan
