/*
 * Keeps items and their pages in two parallel lists, with the index of the shown item and a copy
 * of its page, and drives the view and the pages from them. A choice by text or by index ends in
 * show_item, which tells the old page it is inactive, swaps the content and tells the page now
 * shown it is active. Inserting and removing shift the shown index so that it stays on the same
 * item.
 */
#include "platform/navigation_host.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {

navigation_host::navigation_host(navigation_view_interface& view) : view_(view) {}

std::size_t navigation_host::add_item(navigation_item item)
{
    items_.push_back(std::move(item));
    pages_.emplace_back();
    return items_.size() - 1;
}

std::size_t navigation_host::insert_item(std::size_t index, navigation_item item, navigation_page page)
{
    // One past the end is allowed, to append: with 3 items, index 3 passes and 4 throws.
    check_index(index, items_.size() + 1);
    const auto at = static_cast<std::ptrdiff_t>(index);
    items_.insert(items_.begin() + at, std::move(item));
    pages_.insert(pages_.begin() + at, page);
    // With item 2 shown, an insert at 2 or below moves it to 3, while an insert at 3 leaves it
    // alone.
    if (shown_item_ && *shown_item_ >= index) {
        ++*shown_item_;
    }
    return index;
}

void navigation_host::remove_item(std::size_t index)
{
    check_index(index, items_.size());
    const auto at = static_cast<std::ptrdiff_t>(index);
    items_.erase(items_.begin() + at);
    pages_.erase(pages_.begin() + at);
    if (!shown_item_) {
        return;
    }
    if (*shown_item_ == index) {
        // Emptied so that the next choice does not call becomes_inactive on a page the caller has
        // discarded.
        shown_ = {};
        shown_item_.reset();
        view_.show_page(shown_);
        view_.show_header(std::nullopt);
    } else if (*shown_item_ > index) {
        --*shown_item_;
    }
}

void navigation_host::set_item_page(std::size_t index, navigation_page page)
{
    check_index(index, pages_.size());
    // Only the list changes: if this item is shown, the old page stays in the content area until
    // the item is chosen again.
    pages_[index] = page;
}

void navigation_host::set_item_text(std::size_t index, std::string text)
{
    check_index(index, items_.size());
    items_[index].text = std::move(text);
}

const navigation_page& navigation_host::item_page(std::size_t index) const
{
    check_index(index, pages_.size());
    return pages_[index];
}

std::optional<std::size_t> navigation_host::index_of(const ui_interface* page) const
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Items without a page hold a null contract, so a null argument would otherwise match the
        // first of them.
        if (page != nullptr && pages_[i].contract == page) {
            return i;
        }
    }
    return std::nullopt;
}

void navigation_host::selection_changed(std::string_view selected_text)
{
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // An item without a page is passed over, so a later one with the same text can still
        // match; among several with pages the first wins.
        if (items_[i].text == selected_text && pages_[i].contract != nullptr) {
            chosen = i;
            break;
        }
    }
    show_item(chosen);
}

void navigation_host::item_selected(std::size_t index)
{
    check_index(index, items_.size());
    show_item(pages_[index].contract != nullptr ? std::optional<std::size_t>(index) : std::nullopt);
}

// An item without a page (or none at all) keeps the shown page, which is still told inactive and
// then active again, as for any choice.
void navigation_host::show_item(std::optional<std::size_t> index)
{
    if (shown_.contract != nullptr) {
        shown_.contract->becomes_inactive();
    }
    if (index) {
        shown_ = pages_[*index];
        shown_item_ = *index;
        view_.show_page(shown_);
        view_.show_header(items_[*index].header);
    }
    if (shown_.contract != nullptr) {
        shown_.contract->becomes_active();
    }
}

void navigation_host::check_index(std::size_t index, std::size_t limit) const
{
    if (index >= limit) {
        throw std::out_of_range("navigation item index out of range");
    }
}

}  // namespace Skorvan
