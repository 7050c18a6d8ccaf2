#pragma once

#include "unit_pages/unit_list_view_interface.h"

namespace Skorvan {

// The widgets of the interface units page: the unit list, the scan button "iu_scan_new" and the
// delete button "iu_delete".
class interface_units_page_view_interface : public unit_list_view_interface {
public:
    // Both buttons at once: the page is either idle or scanning.
    virtual void set_ui_buttons_enabled(bool enabled) = 0;
};

}  // namespace Skorvan
