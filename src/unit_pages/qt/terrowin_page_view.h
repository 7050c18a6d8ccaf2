#pragma once

#include "unit_pages/qt/unit_page_view.h"

namespace Skorvan {

// The timecode interface unit page's widgets: status, both timecode inputs, the password
// buttons, firmware, calibration with the decoders' counters, and the log.
class terrowin_page_view final : public unit_page_view {
public:
    explicit terrowin_page_view(QWidget* parent = nullptr);
};

}  // namespace Skorvan
