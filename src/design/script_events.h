#pragma once

#include <string>

namespace Skorvan {

class script_page;

// How a script page talks back to the scripts list that holds it.
class script_events {
public:
    virtual ~script_events() = default;

    // The user closed the page: its entry goes and the page is destroyed.
    virtual void script_event_close(script_page& page) = 0;
    // The page's title changed: its entry shows the new title.
    virtual void script_event_change_title(script_page& page, const std::string& title) = 0;
};

}  // namespace Skorvan
