/*
 * Makes a page for a unit and bundles its owning pointer, a plain pointer to the same object and
 * the widget from the overridable make_widget.
 */
#include "unit_pages/plain_device_page_factory.h"

#include "unit_pages/plain_device_page.h"

#include <utility>

namespace Skorvan {

made_interface_unit_page plain_device_page_factory::make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit)
{
    auto page = std::make_shared<plain_interface_unit_page>(std::move(unit));
    // The page is copied into the first entry, not moved, because the entries after it still read
    // from it.
    return made_interface_unit_page{page, page.get(), make_widget(page->not_available_text())};
}

made_firing_unit_page plain_device_page_factory::make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit)
{
    auto page = std::make_shared<plain_firing_unit_page>(std::move(unit));
    return made_firing_unit_page{page, page.get(), make_widget(page->not_available_text())};
}

QWidget* plain_device_page_factory::make_widget(const std::string&)
{
    return nullptr;
}

}  // namespace Skorvan
