/*
 * Picks the device page for a unit by its runtime type and builds that page on a fresh widget.
 * Each known type is tried with a cast; a match makes the view, a context that refers to it, and
 * then the page through make_page. A unit that matches no cast goes to the plain page factory. The
 * result carries the page and its still unparented widget together, so the caller must take over
 * both.
 */
#include "unit_pages/qt/qt_device_page_factory.h"

#include "unit_pages/brannock_page.h"
#include "unit_pages/firing_unit_page.h"
#include "unit_pages/qt/brannock_page_view.h"
#include "unit_pages/qt/firing_unit_page_view.h"
#include "unit_pages/qt/terrowin_page_view.h"
#include "unit_pages/terrowin_page.h"

#include <memory>
#include <utility>

namespace Skorvan {

namespace {

// The page is made on its widget; the widget, should it go first, destroys the page.
template <class Made, class Page, class View, class Unit, class... Extra>
Made make_page(std::unique_ptr<View> view, const unit_page_context& context, std::shared_ptr<Unit> unit, Extra&... extra)
{
    // The view is still held by its unique_ptr here, so a throwing page constructor deletes the
    // widget too.
    auto page = std::make_shared<Page>(context, std::move(unit), extra...);
    // The widget holds the page weakly, so it does not prolong the page's life; if the page has
    // already gone, lock() gives null and nothing happens. Otherwise the locked pointer keeps the
    // page alive until destroy() returns.
    view->closing = [weak = std::weak_ptr<Page>(page)] {
        if (const auto page = weak.lock()) {
            page->destroy();
        }
    };
    return Made{page, page.get(), view.release()};
}

}  // namespace

qt_device_page_factory::qt_device_page_factory(const debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                               page_services services, random_source& random)
    : dbg_log_(dbg_log), calib_activation_(calib_activation), services_(services), random_(random)
{
}

made_interface_unit_page qt_device_page_factory::make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit)
{
    if (auto control_unit = std::dynamic_pointer_cast<DataModels::brannock>(unit)) {
        auto view = std::make_unique<brannock_page_view>();
        // The context refers to the widget itself, not to the unique_ptr, so it stays valid when
        // the pointer is moved on the next line.
        const unit_page_context context{dbg_log_, calib_activation_, services_, *view};
        return make_page<made_interface_unit_page, brannock_page>(std::move(view), context, std::move(control_unit), random_);
    }
    if (auto timecode_unit = std::dynamic_pointer_cast<DataModels::terrowin>(unit)) {
        auto view = std::make_unique<terrowin_page_view>();
        const unit_page_context context{dbg_log_, calib_activation_, services_, *view};
        return make_page<made_interface_unit_page, terrowin_page>(std::move(view), context, std::move(timecode_unit));
    }
    // The casts made their own shared pointers, so `unit` is still whole here.
    return plain_pages_.make_interface_unit_page(std::move(unit));
}

made_firing_unit_page qt_device_page_factory::make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit)
{
    if (auto vantor = std::dynamic_pointer_cast<DataModels::vantor>(unit)) {
        auto view = std::make_unique<firing_unit_page_view>(QStringLiteral("vantor_page"));
        const unit_page_context context{dbg_log_, calib_activation_, services_, *view};
        return make_page<made_firing_unit_page, vantor_page>(std::move(view), context, std::move(vantor));
    }
    if (auto quellix = std::dynamic_pointer_cast<DataModels::quellix>(unit)) {
        auto view = std::make_unique<firing_unit_page_view>(QStringLiteral("quellix_page"));
        const unit_page_context context{dbg_log_, calib_activation_, services_, *view};
        return make_page<made_firing_unit_page, quellix_page>(std::move(view), context, std::move(quellix));
    }
    return plain_pages_.make_firing_unit_page(std::move(unit));
}

}  // namespace Skorvan
