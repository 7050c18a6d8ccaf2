#pragma once

#include <functional>
#include <string>

namespace Skorvan {

// Where the viewer's widgets send the user's acts and the web view's steps.
struct unit_log_view_page_view_handlers {
    std::function<void()> navigation_starting;
    std::function<void()> navigation_completed;
    std::function<void()> close_pressed;
};

// What the unit log viewer asks of its widgets: the status line "log_status_text_block", the web
// view "log_web_view" and the close button "close_log".
class unit_log_view_page_view_interface {
public:
    virtual ~unit_log_view_page_view_interface() = default;

    // Empty handlers stop the widgets from calling the page.
    virtual void set_handlers(unit_log_view_page_view_handlers handlers) = 0;
    virtual void show_status_text(const std::string& text) = 0;
    // Shows the HTML page; the web view reports navigation starting and completed around it.
    virtual void navigate_to_string(const std::string& html) = 0;
};

}  // namespace Skorvan
