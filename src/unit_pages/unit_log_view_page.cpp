/*
 * Turns the content of a log file into an HTML page and shows it in a view, with progress along
 * the way. create() wires the view's handlers and starts the background work, which merges,
 * renders and posts its changes to the UI thread. Widget events and destroy() run on the UI
 * thread, where destroyed_ stops later changes from reaching the view.
 */
#include "unit_pages/unit_log_view_page.h"

#include "model/debug_log.h"

#include <exception>
#include <utility>

namespace Skorvan {

std::shared_ptr<unit_log_view_page> unit_log_view_page::create(const debug_log& dbg_log, unit_log_content log_content,
                                                               unit_log_view_page_events& events,
                                                               unit_log_view_page_view_interface& view,
                                                               ui_dispatcher& dispatcher, executor& work)
{
    // The display name is taken from the content here, before the content is moved into the work
    // below.
    auto page = std::make_shared<unit_log_view_page>(construction_key{}, dbg_log, log_content, events, view, dispatcher, work);
    const std::weak_ptr<unit_log_view_page> weak = page;
    // The view's callbacks hold the page weakly, so they neither keep it alive nor touch it once
    // it is freed.
    auto on_ui = [weak](void (unit_log_view_page::*handler)()) {
        return [weak, handler] {
            if (const auto self = weak.lock()) {
                (self.get()->*handler)();
            }
        };
    };
    view.set_handlers({on_ui(&unit_log_view_page::log_web_view_NavigationStarting),
                       on_ui(&unit_log_view_page::log_web_view_NavigationCompleted),
                       on_ui(&unit_log_view_page::close_log_pressed)});
    // The page is passed by value into the coroutine's frame, since this lambda may be gone once
    // the coroutine first suspends.
    work.execute([page, content = std::move(log_content)]() mutable { page->background_work(page, std::move(content)); });
    return page;
}

unit_log_view_page::unit_log_view_page(construction_key, const debug_log& dbg_log, const unit_log_content_header& header,
                                       unit_log_view_page_events& events, unit_log_view_page_view_interface& view,
                                       ui_dispatcher& dispatcher, executor& work)
    : dbg_log(dbg_log), events(events), display_name(display_name_of(header)), view_(view), dispatcher_(dispatcher),
      work_(work)
{
}

std::string unit_log_view_page::display_name_of(const unit_log_content_header& header)
{
    return header.unit_display_name + " (" + std::to_string(header.unit_serial_number) + ")";
}

completion<void> unit_log_view_page::background_work(std::shared_ptr<unit_log_view_page> self, unit_log_content log_content)
{
    try {
        // The file's own identity, so the merge's unit-type and serial-number checks always pass.
        log = std::make_shared<unit_log>(dbg_log, log_content.unit_type, log_content.unit_display_name,
                                         log_content.unit_serial_number, work_);
        // Resuming on work_ keeps the rendering below off whichever thread completes the merge.
        co_await log->log_content_merge(std::move(log_content), this).resume_on(work_);
        std::string html = log->log_html_page_get(this);
        post_to_view([html = std::move(html)](unit_log_view_page_view_interface& view) { view.navigate_to_string(html); });
    } catch (const std::exception& error) {
        // The status line keeps its last text and the web view stays empty; the page stays closable.
        dbg_log.log(std::string("unit_log_view_page: showing the log failed: ") + error.what());
    }
    // Set after the try block, so a caught failure completes it too. Posted changes may still be
    // waiting in the dispatcher then.
    ended_.set_value({});
    (void)self;  // held to here, so the page outlives its own background work
}

void unit_log_view_page::post_to_view(std::function<void(unit_log_view_page_view_interface&)> change)
{
    // Both checks run when the change is delivered, not when it is posted, so a change queued
    // before destroy() is dropped too. It also keeps destroyed_ on one thread, without a lock.
    dispatcher_.post(ui_dispatcher::priority::normal, [weak = weak_from_this(), change = std::move(change)] {
        const auto self = weak.lock();
        if (self && !self->destroyed_) {
            change(self->view_);
        }
    });
}

// Writes to the view directly, so it is for UI-thread callers; background progress goes through
// post_to_view.
void unit_log_view_page::show_status(std::string_view text)
{
    if (!destroyed_) {
        view_.show_status_text(std::string(text));
    }
}

void unit_log_view_page::retrieve_update(std::int32_t progress)
{
    post_to_view([text = "Merging " + std::to_string(progress) + "%"](unit_log_view_page_view_interface& view) {
        view.show_status_text(text);
    });
}

void unit_log_view_page::html_get_update(std::int32_t progress)
{
    post_to_view([text = "Generating " + std::to_string(progress) + "%"](unit_log_view_page_view_interface& view) {
        view.show_status_text(text);
    });
}

void unit_log_view_page::log_web_view_NavigationStarting()
{
    show_status(navigation_starting_text);
}

void unit_log_view_page::log_web_view_NavigationCompleted()
{
    show_status(navigation_completed_text);
}

void unit_log_view_page::close_log_pressed()
{
    if (!destroyed_) {
        // The host may drop its reference during this call: the wired callback holds the page
        // until the handler returns.
        events.unit_log_view_page_close(*this);
    }
}

// Does not cancel the background work, which runs on with its changes discarded. A repeated call
// returns before touching the view.
void unit_log_view_page::destroy()
{
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    view_.set_handlers({});
}

}  // namespace Skorvan
