/*
 * Makes a log viewer's widget and then its page, and returns both, the page by ownership and the
 * widget as a plain pointer.
 */
#include "unit_pages/qt/qt_unit_log_view_page_factory.h"

#include "unit_pages/qt/unit_log_view_page_view.h"

#include <utility>

namespace Skorvan {

qt_unit_log_view_page_factory::qt_unit_log_view_page_factory(QWidget* owner, ui_dispatcher& dispatcher, executor& work)
    : owner_(owner), dispatcher_(dispatcher), work_(work)
{
}

made_unit_log_view_page qt_unit_log_view_page_factory::make_unit_log_view_page(const debug_log& dbg_log,
                                                                               unit_log_content log_content,
                                                                               unit_log_view_page_events& events)
{
    // The widget comes first because the page is created on it; as a child of the owner it is
    // deleted with the owner unless it is reparented.
    auto* view = new unit_log_view_page_view(owner_);
    auto page = unit_log_view_page::create(dbg_log, std::move(log_content), events, *view, dispatcher_, work_);
    return made_unit_log_view_page{std::move(page), view};
}

}  // namespace Skorvan
