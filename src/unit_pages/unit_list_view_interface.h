#pragma once

// What both unit list pages ask of their widgets: a navigation view whose items are the units'
// device pages, and the buttons whose clicks come back as commands. Units of one model share an
// item text ("BRANNOCK"), so items are chosen by position, never by text.

#include "platform/navigation_host.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace Skorvan {

// Where the view sends the user's acts. A command the page does not have stays empty.
struct unit_list_commands {
    std::function<void()> scan_new;
    std::function<void()> scan_stop;
    std::function<void()> delete_unit;
    // The user selected the item at this position.
    std::function<void(std::size_t index)> item_selected;
};

class unit_list_view_interface {
public:
    virtual ~unit_list_view_interface() = default;

    virtual void set_commands(unit_list_commands commands) = 0;

    virtual navigation_host& nav_view() = 0;
    // Puts the item and its page before the item at `index` (at the end when `index` is the item
    // count). The selection does not move.
    virtual void insert_nav_item(std::size_t index, navigation_item item, navigation_page page) = 0;
    // Takes the item out; when it was shown, the content area and the header are cleared.
    virtual void remove_nav_item(std::size_t index) = 0;
    // The item the user has selected, if any.
    virtual std::optional<std::size_t> selected_nav_item() const = 0;
};

}  // namespace Skorvan
