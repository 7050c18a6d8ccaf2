#pragma once

// The settings page opens each unit log file in a viewer made through this factory, so the page's
// logic is tested without widgets. The application's factory builds the viewer with its widgets.

#include "devices/unit_log_content.h"
#include "unit_pages/unit_log_view_page.h"

#include <memory>

class QWidget;

namespace Skorvan {

class debug_log;

// A viewer just made: its logic, which the host keeps until the viewer is closed, and its widget,
// which goes into the host's navigation view (none without widgets).
struct made_unit_log_view_page {
    std::shared_ptr<unit_log_view_page> page;
    QWidget* widget = nullptr;
};

class unit_log_view_page_factory {
public:
    virtual ~unit_log_view_page_factory() = default;
    virtual made_unit_log_view_page make_unit_log_view_page(const debug_log& dbg_log, unit_log_content log_content,
                                                            unit_log_view_page_events& events) = 0;
};

}  // namespace Skorvan
