#pragma once

// Shows a unit log file without a unit. The page builds a fresh log with the file's identity,
// merges the file's records into it on a background task (so every description comes from the
// current decoder), renders the log's HTML page there and shows it in its web view, reporting
// progress in its status line. Its close button asks the host to remove it.
//
//     auto page = unit_log_view_page::create(dbg_log, content, host, view, dispatcher);
//     // status: "Merging 60%" ... "Generating 100%", "Preparing view, please wait...", "Done."
//
// The background work holds the page, so a page closed while it merges is freed once that work has
// ended; what the work posts to the UI thread afterwards reaches no widget.

#include "devices/unit_log.h"
#include "devices/unit_log_content.h"
#include "platform/completion.h"
#include "platform/thread_pool.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_interface.h"
#include "unit_pages/unit_log_view_page_events.h"
#include "unit_pages/unit_log_view_page_view_interface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan {

class debug_log;

class unit_log_view_page final : public ui_interface,
                                 public unit_log_retrieve_event_handler,
                                 public unit_log_html_get_event_handler,
                                 public std::enable_shared_from_this<unit_log_view_page> {
    struct construction_key {};

public:
    static constexpr std::string_view navigation_starting_text = "Preparing view, please wait...";
    static constexpr std::string_view navigation_completed_text = "Done.";
    // The close button's icon: glyphs of the "Segoe MDL2 Assets" icon font.
    static constexpr std::string_view close_log_font = "Segoe MDL2 Assets";
    static constexpr std::u32string_view close_log_glyphs = U"\uF584\uE8BB";

    // Called on the UI thread. The merge and the rendering run on `work`; every visible change is
    // posted to `dispatcher`.
    static std::shared_ptr<unit_log_view_page> create(const debug_log& dbg_log, unit_log_content log_content,
                                                      unit_log_view_page_events& events,
                                                      unit_log_view_page_view_interface& view, ui_dispatcher& dispatcher,
                                                      executor& work = thread_pool::shared());

    unit_log_view_page(construction_key, const debug_log& dbg_log, const unit_log_content_header& header,
                       unit_log_view_page_events& events, unit_log_view_page_view_interface& view,
                       ui_dispatcher& dispatcher, executor& work);

    // "BRANNOCK (1234)": the unit's name and serial number from the file's header.
    static std::string display_name_of(const unit_log_content_header& header);

    // Page contract: the viewer starts and stops nothing when shown or hidden. After destroy the
    // page talks to its widgets no more.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return display_name; }
    void becomes_active() override {}
    void becomes_inactive() override {}
    void destroy() override;

    // Progress of the merge and of the rendering; called on the background task.
    void retrieve_update(std::int32_t progress) override;
    void html_get_update(std::int32_t progress) override;

    // Completes once the background work has ended and posted its last change; it never fails.
    completion<void> background_work_ended() const { return ended_.get_completion(); }

    // Handlers of the widgets, on the UI thread.
    void log_web_view_NavigationStarting();
    void log_web_view_NavigationCompleted();
    void close_log_pressed();

private:
    completion<void> background_work(std::shared_ptr<unit_log_view_page> self, unit_log_content log_content);
    void post_to_view(std::function<void(unit_log_view_page_view_interface&)> change);
    void show_status(std::string_view text);

    const debug_log& dbg_log;
    unit_log_view_page_events& events;
    const std::string display_name;
    unit_log_view_page_view_interface& view_;
    ui_dispatcher& dispatcher_;
    executor& work_;
    // Made and used by the background work only.
    std::shared_ptr<unit_log> log;
    completion_source<void> ended_;
    bool destroyed_ = false;  // UI thread only
};

}  // namespace Skorvan
