#pragma once

namespace Skorvan {

class unit_log_view_page;

// The host of unit log viewers (the settings page): it removes a viewer whose close button was
// pressed.
class unit_log_view_page_events {
public:
    virtual ~unit_log_view_page_events() = default;
    virtual void unit_log_view_page_close(unit_log_view_page& page) = 0;
};

}  // namespace Skorvan
