/*
 * Builds a unit list page in one piece: widget, page logic and device page factory. Both public
 * functions only choose the types and the links to pass on; make_list_page does the work. The page
 * is constructed with references to the widget and the factory, after which the widget takes
 * ownership of page and factory. The caller gets the page's contract and the widget as plain
 * pointers.
 */
#include "unit_pages/qt/unit_list_pages.h"

#include "devices/firing_unit.h"
#include "devices/interface_unit.h"
#include "unit_pages/firing_units_page.h"
#include "unit_pages/interface_units_page.h"
#include "unit_pages/qt/firing_units_page_view.h"
#include "unit_pages/qt/interface_units_page_view.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {

namespace {

// The page's logic is made on its widget, and both go with the widget.
template <class View, class Page, class... Links>
navigation_page make_list_page(QWidget* parent, const page_services& services,
                               std::unique_ptr<device_page_factory> device_pages, Links&... links)
{
    // Checked before anything is built, since the page's services dereference the factory below.
    if (!device_pages) {
        throw std::invalid_argument("a unit list page needs a device page factory");
    }
    // Held by a unique_ptr until the end, so an exception while the page is made deletes the
    // widget, which also takes it off its parent.
    auto view = std::make_unique<View>(parent);
    auto page = std::make_unique<Page>(links..., *view,
                                       unit_list_page_services{services.dispatcher, services.dialogs, *device_pages});
    // Taken before own() moves the page away and leaves `page` null. The contract therefore stays
    // valid only as long as the widget.
    ui_interface* contract = page.get();
    // Moving the pointers does not move the objects, so the page's reference to the factory still
    // holds.
    view->own(std::move(device_pages), std::move(page));
    return navigation_page{contract, view.release()};
}

}  // namespace

navigation_page make_interface_units_page(QWidget* parent, const page_services& services,
                                          std::unique_ptr<device_page_factory> device_pages, const debug_log& dbg_log,
                                          unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                                          smpte_timecode_mux& smpte_mux,
                                          observable_collection<DataModels::interface_unit>& interface_units)
{
    return make_list_page<interface_units_page_view, InterfaceUnitsPage>(
        parent, services, std::move(device_pages), dbg_log, firing_units_mux, fsk_mux, smpte_mux, interface_units);
}

navigation_page make_firing_units_page(QWidget* parent, const page_services& services,
                                       std::unique_ptr<device_page_factory> device_pages, const debug_log& dbg_log,
                                       unit_protocol_mux& firing_units_mux,
                                       observable_collection<DataModels::firing_unit>& firing_units)
{
    return make_list_page<firing_units_page_view, FiringUnitsPage>(parent, services, std::move(device_pages), dbg_log,
                                                                  firing_units_mux, firing_units);
}

}  // namespace Skorvan
