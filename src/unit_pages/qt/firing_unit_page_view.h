#pragma once

#include "unit_pages/qt/unit_page_view.h"

namespace Skorvan {

// The widgets of both firing-unit pages: a pivot whose "Unit" tab holds the status, firmware and
// calibration sections and whose "Log" tab ("log_pivot_item") holds the log.
class firing_unit_page_view final : public unit_page_view {
public:
    explicit firing_unit_page_view(const QString& object_name, QWidget* parent = nullptr);
};

}  // namespace Skorvan
