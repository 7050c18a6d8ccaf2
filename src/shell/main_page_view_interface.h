#pragma once

#include "platform/navigation_host.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Skorvan {

// What the main page asks of its widgets: the top navigation view and its items.
class main_page_view_interface {
public:
    using selection_handler = std::function<void(const std::string& selected_text)>;

    virtual ~main_page_view_interface() = default;

    virtual navigation_host& nav_view() = 0;
    virtual std::size_t add_nav_item(navigation_item item) = 0;
    virtual void set_nav_item_page(std::size_t index, navigation_page page) = 0;
    // Where the view sends the user's choice of an item.
    virtual void set_selection_handler(selection_handler handler) = 0;
    virtual void set_navigation_enabled(bool enabled) = 0;
    // Selects the item as the user would, so the list shows it chosen; the choice then reaches the
    // selection handler.
    virtual void select_nav_item(std::size_t index) = 0;
};

}  // namespace Skorvan
