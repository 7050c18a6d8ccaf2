/*
 * Passes showing and hiding of the design area on to the page its navigation host shows; when none
 * is shown yet, activation selects the first item, unless the item list or the callback is empty.
 */
#include "materials/design_area_page.h"

#include <utility>

namespace Skorvan {

design_area_page::design_area_page(navigation_host& navigation, std::function<void()> show_first_item)
    : navigation_(navigation), show_first_item_(std::move(show_first_item))
{
}

void design_area_page::becomes_active()
{
    if (ui_interface* shown = navigation_.shown_page()) {
        shown->becomes_active();
        return;
    }
    if (!navigation_.items().empty() && show_first_item_) {
        show_first_item_();
    }
}

void design_area_page::becomes_inactive()
{
    if (ui_interface* shown = navigation_.shown_page()) {
        shown->becomes_inactive();
    }
}

}  // namespace Skorvan
