#pragma once

#include "unit_pages/qt/unit_page_view.h"

namespace Skorvan {

// The control interface unit page's widgets: status with radio, join and extension port, the
// join, key and password buttons, firmware, calibration and log sections.
class brannock_page_view final : public unit_page_view {
public:
    explicit brannock_page_view(QWidget* parent = nullptr);
};

}  // namespace Skorvan
