#pragma once

// A unit log viewer's widgets as plain objects: the status texts and the HTML shown are recorded,
// and showing HTML reports the two navigation steps, as the web view does.

#include "unit_pages/unit_log_view_page_view_interface.h"

#include <string>
#include <vector>

namespace Skorvan::testing {

class recording_unit_log_view final : public unit_log_view_page_view_interface {
public:
    void set_handlers(unit_log_view_page_view_handlers h) override { handlers = std::move(h); }
    void show_status_text(const std::string& text) override { statuses.push_back(text); }
    void navigate_to_string(const std::string& html) override
    {
        if (handlers.navigation_starting) {
            handlers.navigation_starting();
        }
        shown_html.push_back(html);
        if (handlers.navigation_completed) {
            handlers.navigation_completed();
        }
    }

    // The close button, as the user presses it.
    void press_close() const
    {
        if (handlers.close_pressed) {
            handlers.close_pressed();
        }
    }

    unit_log_view_page_view_handlers handlers;
    std::vector<std::string> statuses;
    std::vector<std::string> shown_html;
};

}  // namespace Skorvan::testing
