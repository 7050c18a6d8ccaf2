/*
 * Keeps the navigation items with their pages and carries out a choice: the page on show is told
 * it becomes inactive, the view shows the new page and its header, and only then is the new page
 * told it is active.
 */
#include "platform/qt/navigation_host.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {

navigation_host::navigation_host(navigation_view_interface& view) : view_(view) {}

std::size_t navigation_host::add_item(navigation_item item)
{
    // items_ and pages_ grow together, so one index addresses both.
    items_.push_back(std::move(item));
    pages_.emplace_back();
    return items_.size() - 1;
}

void navigation_host::set_item_page(std::size_t index, navigation_page page)
{
    if (index >= pages_.size()) {
        throw std::out_of_range("navigation item index out of range");
    }
    pages_[index] = page;
}

void navigation_host::selection_changed(std::string_view selected_text)
{
    if (shown_.contract != nullptr) {
        shown_.contract->becomes_inactive();
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Of several items with the same text, the first that has a contract is taken. When none
        // matches, shown_ is unchanged and the same page is activated again below.
        if (items_[i].text != selected_text || pages_[i].contract == nullptr) {
            continue;
        }
        shown_ = pages_[i];
        shown_item_ = i;
        view_.show_page(shown_);
        view_.show_header(items_[i].header);
        break;
    }
    if (shown_.contract != nullptr) {
        shown_.contract->becomes_active();
    }
}

}  // namespace Skorvan
