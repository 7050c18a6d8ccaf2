#pragma once

#include <cstdint>
#include <string>

namespace Skorvan {

// The contract of every page a navigation view can show. A host calls becomes_inactive on the page
// it leaves strictly before becomes_active on the page it shows, so a page can stop in the one what
// it started in the other (status polling, keeping the screen on, registering for printing).
class ui_interface {
public:
    virtual ~ui_interface() = default;

    // Ordering key of the page's item in a list page: a firing unit's address, 0 elsewhere.
    virtual std::int32_t get_sort_value() = 0;
    // The page's title; empty for the top pages that show the main page's header instead.
    virtual std::string get_display_name() = 0;
    // Now shown; a page with its own navigation view passes the call on to the page it shows.
    virtual void becomes_active() = 0;
    // About to be replaced; stops what becomes_active started and passes the call on.
    virtual void becomes_inactive() = 0;
    // Discarded for good (a unit removed from its list, a script closed, a log viewer closed).
    virtual void destroy() = 0;
};

}  // namespace Skorvan
