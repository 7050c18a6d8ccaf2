#pragma once

#include "unit_pages/unit_list_view_interface.h"

#include <string>

namespace Skorvan {

// The widgets of the firing units page: the unit list, the buttons "fu_scan_new", "fu_scan_stop"
// and "fu_delete", and the progress panel "unit_scan_progress_panel" with its busy indicator
// "unit_scan_progress_ring" and the texts "unit_scan_progress_textblock" and
// "unit_scan_total_textblock".
class firing_units_page_view_interface : public unit_list_view_interface {
public:
    virtual void set_scan_new_enabled(bool enabled) = 0;
    virtual void set_scan_stop_enabled(bool enabled) = 0;
    virtual void set_delete_enabled(bool enabled) = 0;
    virtual void set_progress_panel_visible(bool visible) = 0;
    virtual void set_progress_ring_active(bool active) = 0;
    virtual void set_progress_text(const std::string& text) = 0;
    virtual void set_total_text(const std::string& text) = 0;
};

}  // namespace Skorvan
