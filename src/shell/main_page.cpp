/*
 * Builds the objects the whole application shares, passes references to them into the five top
 * pages, and takes it all down again. The constructor makes the navigation items, the multiplexer
 * and the two timecode clocks; page_loaded then reads the default files and only after that builds
 * the pages. Once they stand, the text of a chosen item comes in through the selection handler and
 * goes on to the view's navigation host. close ends users of shared objects before the objects
 * they use, and the destructor calls it too.
 */
#include "shell/main_page.h"

#include "devices/firing_unit.h"
#include "devices/interface_unit.h"
#include "devices/unit_protocol_mux.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/application_settings_utils.h"
#include "model/material_file_utils.h"
#include "model/safety_group_utils.h"

#include <exception>
#include <utility>

namespace Skorvan {

namespace {

// Copies the table's string views into strings the item owns. The header stays unset for "Design",
// whose table entry holds std::nullopt.
navigation_item to_navigation_item(const top_navigation_item& item)
{
    navigation_item result;
    result.object_name = std::string(item.field);
    result.text = std::string(item.text);
    result.icon_font_family = std::string(item.icon_font_family);
    result.icon_glyph = item.icon_glyph;
    if (item.header) {
        result.header = std::string(*item.header);
    }
    return result;
}

}  // namespace

MainPage::MainPage(main_page_view_interface& view, top_page_factory& pages)
    : view_(view),
      pages_(pages),
      app_settings(std::make_shared<DataModels::application_settings>())
{
    // The navigation stays off until the pages exist: a choice made while the files are read
    // would find no page to show.
    view_.set_navigation_enabled(false);
    // The table order matters: build_top_pages later assigns each page by its position in this
    // same array.
    for (const auto& item : top_navigation_items) {
        view_.add_nav_item(to_navigation_item(item));
    }
    // The handler keeps a raw this, so the view must not call it once this object is gone; App
    // destroys the window first for that reason.
    view_.set_selection_handler([this](const std::string& text) { Nav_view_SelectionChanged(text); });

    firing_units_mux = std::make_unique<unit_protocol_mux>(dbg_log);
    fsk_mux = std::make_unique<fsk_timecode_mux>(dbg_log);
    smpte_mux = std::make_unique<smpte_timecode_mux>(dbg_log);
}

MainPage::~MainPage()
{
    close();
}

void MainPage::page_loaded()
{
    material_safety_group_defaults = DataModels::material_safety_group_utils::load_safety_group_defaults();
    position_safety_group_defaults = DataModels::position_safety_group_utils::load_safety_group_defaults();
    // The database object stays the one made by the constructor; only its list is refilled.
    DataModels::material_db& materials = material;
    materials.material_items = DataModels::material_file_utils::load_materials();
    // This replaces the object made by the constructor. A reference to the old one would dangle,
    // so the pages, which take *app_settings, may only be built after this line.
    app_settings = DataModels::application_settings_utils::load_application_settings_file();

    build_top_pages();
    view_.set_navigation_enabled(true);
    // A window with an empty content area would leave a new user guessing what to do.
    view_.select_nav_item(0);
}

// Builds one page and hands it to the view. The field is set only on success, and a std::exception
// or a page without a contract ends as page_load_error: for item 3 that carries "FiringPage",
// while items 0 to 2 keep their pages.
template <class Build>
void MainPage::build_top_page(std::size_t item, ui_interface*& field, Build&& build)
{
    const std::string page_type(top_navigation_items[item].page_type);
    navigation_page page;
    try {
        page = build();
    } catch (const std::exception& e) {
        // The cause goes to the log only; the error thrown next carries just the page type.
        dbg_log.log("MainPage: building " + page_type + " failed: " + e.what());
        throw page_load_error(page_type);
    }
    if (page.contract == nullptr) {
        throw page_load_error(page_type);
    }
    field = page.contract;
    view_.set_nav_item_page(item, page);
}

// The first failure leaves this method, so later pages are not built and page_loaded does not
// enable the navigation.
void MainPage::build_top_pages()
{
    build_top_page(0, interface_units_page, [&] {
        return pages_.build_interface_units_page(dbg_log, calib_activation, *firing_units_mux, *fsk_mux, *smpte_mux,
                                                 interface_units);
    });
    build_top_page(1, firing_units_page, [&] {
        return pages_.build_firing_units_page(dbg_log, calib_activation, *firing_units_mux, firing_units);
    });
    build_top_page(2, script_editing_page, [&] {
        return pages_.build_script_editing_page(dbg_log, material_safety_group_defaults, position_safety_group_defaults,
                                                material, *app_settings, clipboard);
    });
    build_top_page(3, firing_page, [&] {
        return pages_.build_firing_page(dbg_log, *app_settings, *firing_units_mux, firing_units, interface_units, *fsk_mux,
                                        *smpte_mux);
    });
    build_top_page(4, app_settings_page,
                   [&] { return pages_.build_app_settings_page(dbg_log, calib_activation, *app_settings); });
}

void MainPage::Nav_view_SelectionChanged(const std::string& selected_text)
{
    view_.nav_view().selection_changed(selected_text);
}

void MainPage::close()
{
    if (closed_) {
        return;
    }
    // Set before the work starts, so a call that arrives during the shutdown returns at once.
    closed_ = true;
    // The firing page's tick queues broadcasts on the multiplexer: it ends before anything it uses.
    if (firing_page != nullptr) {
        // The pointer is still null when start-up stopped before item 3 was built.
        firing_page->destroy();
    }
    // Units next: each leaves the multiplexers and clocks it joined and stops its port.
    for (const auto& unit : firing_units) {
        if (unit) {
            unit->destroy();
        }
    }
    for (const auto& unit : interface_units) {
        if (unit) {
            unit->destroy();
        }
    }
    // These three need no null check, since the constructor makes them before anyone can call
    // close.
    smpte_mux->shutdown();
    fsk_mux->shutdown();
    firing_units_mux->stop();
    dbg_log.log("MainPage: workers stopped");
}

}  // namespace Skorvan
