#pragma once

// The device pages a unit list page shows, one navigation item each, in the order of the items.
// Both list pages keep their pages here; the entries are the pages' only record of which units
// have a page.

#include "platform/content_dialog_service.h"
#include "unit_pages/device_page_factory.h"
#include "unit_pages/unit_list_view_interface.h"
#include "unit_pages/unit_page_glyphs.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {

inline constexpr std::string_view unit_item_object_name = "nav_view_item_unit";

// Shown instead of deleting a unit whose update has reached the reflash: removing the unit then
// would cancel the reboot into its new firmware.
inline content_dialog_request reflashing_delete_refusal()
{
    return make_dismiss_dialog("Delete unit", "This unit is reflashing its firmware. Wait for the update to finish.");
}

template <class UnitPageInterface>
class device_page_list {
public:
    using page_type = made_device_page<UnitPageInterface>;

    explicit device_page_list(unit_list_view_interface& view) : view_(view) {}

    std::size_t size() const { return pages_.size(); }
    const page_type& operator[](std::size_t index) const { return pages_.at(index); }
    auto begin() const { return pages_.begin(); }
    auto end() const { return pages_.end(); }

    // The page's item shows its display name as text and as header, with the unit icon; it goes
    // before the item at `index` and is not selected.
    void insert(std::size_t index, page_type page)
    {
        if (index > pages_.size()) {
            throw std::out_of_range("device page index out of range");
        }
        navigation_item item;
        item.object_name = std::string(unit_item_object_name);
        item.text = page.contract->get_display_name();
        item.icon_font_family = std::string(unit_list_glyph_font);
        item.icon_glyph = unit_item_glyph;
        item.header = item.text;
        view_.insert_nav_item(index, std::move(item), navigation_page{page.contract.get(), page.widget});
        pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), std::move(page));
    }
    void append(page_type page) { insert(pages_.size(), std::move(page)); }

    // Takes the page's item out (clearing content and header when it was shown) and hands the
    // page to the caller, who ends it.
    page_type take(std::size_t index)
    {
        page_type page = pages_.at(index);
        view_.remove_nav_item(index);
        pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
        return page;
    }

    // Takes out the selected page for deleting it, or none: nothing is selected, or its unit is
    // reflashing and `dialogs` tells the user why it stays.
    std::optional<page_type> take_selected_for_delete(content_dialog_service& dialogs)
    {
        const auto index = selected();
        if (!index) {
            return std::nullopt;
        }
        if (pages_[*index].unit_page->is_reflashing()) {
            dialogs.show(reflashing_delete_refusal(), {});
            return std::nullopt;
        }
        return take(*index);
    }

    std::optional<std::size_t> selected() const
    {
        const auto index = view_.selected_nav_item();
        return index && *index < pages_.size() ? index : std::nullopt;
    }

    // Shows the page of the item the user selected: the shown page is told becomes_inactive
    // strictly before the new one becomes_active.
    void show(std::size_t index) { view_.nav_view().item_selected(index); }
    // The view's selection changed: shows the selected item's page, if it has one.
    void show_selected(std::optional<std::size_t> index)
    {
        if (index && *index < pages_.size()) {
            show(*index);
        }
    }

    // Top-page switches, passed on to the page shown, if any.
    void shown_becomes_active()
    {
        if (ui_interface* shown = view_.nav_view().shown_page()) {
            shown->becomes_active();
        }
    }
    void shown_becomes_inactive()
    {
        if (ui_interface* shown = view_.nav_view().shown_page()) {
            shown->becomes_inactive();
        }
    }

private:
    unit_list_view_interface& view_;
    std::vector<page_type> pages_;  // pages_[i] belongs to the view's item i
};

}  // namespace Skorvan
