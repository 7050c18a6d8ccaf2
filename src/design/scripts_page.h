#pragma once

// The list of open scripts: a navigation view of its own with one entry per script page, in the
// order the scripts were created or opened. An entry shows the script's title and stands for its
// page; titles may repeat, so entries are chosen and found by item, never by text.
//
//     scripts_page scripts(dbg_log, menu, factory, services, background);
//     scripts.new_script_pressed();            // a "New script" entry, selected and shown
//     co_await scripts.open_script_pressed();  // picker, read, a page for the file
//
// Runs on the UI thread; the file read runs on `background`.

#include "design/script_events.h"
#include "design/script_page_factory.h"
#include "model/debug_log.h"
#include "platform/completion.h"
#include "platform/executor.h"
#include "platform/navigation_host.h"
#include "platform/page_services.h"
#include "platform/ui_interface.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Skorvan {

class scripts_page final : public ui_interface, public script_events {
public:
    scripts_page(const debug_log& dbg_log, navigation_menu& menu, script_page_factory& factory,
                 page_services services, executor& background);
    ~scripts_page() override;
    scripts_page(const scripts_page&) = delete;
    scripts_page& operator=(const scripts_page&) = delete;

    // ui_interface: passed on to the script page shown.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return "Scripts"; }
    void becomes_active() override;
    void becomes_inactive() override;
    // The list lives as long as the process: this is never called, and only noted.
    void destroy() override;

    // The menu's selection handler: shows the chosen entry's page.
    void nav_view_selection_changed(std::size_t index);
    void new_script_pressed();
    completion<void> open_script_pressed();

    // script_events.
    void script_event_close(script_page& page) override;
    void script_event_change_title(script_page& page, const std::string& title) override;

    navigation_menu& menu() const { return menu_; }

private:
    void add_entry(made_script_page made);

    const debug_log& dbg_log_;
    navigation_menu& menu_;
    script_page_factory& factory_;
    page_services services_;
    executor& background_;
    // Continuations of an open check it: the list may go first when the window closes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Skorvan
