#pragma once

// The one page of the application window and the owner of every long-lived shared object. It
// creates them in a fixed order, reads the default files from the local folder once the window is
// shown, builds the five top pages and switches between them through its navigation view. There
// are no global singletons: every page reaches a shared object because the main page passed it.

#include "model/application_settings.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "unit_pages/calibration_activation.h"
#include "placement_surface/clipboard_list.h"
#include "shell/main_page_view_interface.h"
#include "shell/top_page_factory.h"
#include "platform/ui_interface.h"

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Skorvan {

// A top page (or the main page itself) could not be built. The application shows the message and
// ends with a non-zero exit code.
class page_load_error : public std::runtime_error {
public:
    explicit page_load_error(std::string page_type)
        : std::runtime_error("Failed to load Page " + page_type), page_type_(std::move(page_type))
    {
    }
    const std::string& page_type() const { return page_type_; }

private:
    std::string page_type_;
};

struct top_navigation_item {
    std::string_view field;
    std::string_view text;
    std::string_view icon_font_family;
    char32_t icon_glyph;
    // None: the page is shown with no header at all.
    std::optional<std::string_view> header;
    std::string_view page_type;
};

// The five items of the top navigation view, in their order.
inline constexpr std::array<top_navigation_item, 5> top_navigation_items{{
    {"nav_view_item_iu", "Interface units", "Segoe MDL2 Assets", U'\uECF0', "Manage Interface Units", "InterfaceUnitsPage"},
    {"nav_view_item_fu", "Firing units", "Segoe MDL2 Assets", U'\uEDA2', "Manage Firing Units", "FiringUnitsPage"},
    {"nav_view_item_se", "Design", "Segoe MDL2 Assets", U'\uEB3C', std::nullopt, "ScriptEditingPage"},
    {"nav_view_item_fr", "Firing", "Wingdings", U'M', "Testing and Firing the show", "FiringPage"},
    {"nav_view_item_settings", "Settings & Tools", "Segoe MDL2 Assets", U'\uE713', "Application settings and tools",
     "AppSettingsPage"},
}};

class MainPage {
public:
    // Creates the shared objects and the navigation items; returns with the multiplexer's worker
    // and both timecode clocks' pollers running and no top page built.
    MainPage(main_page_view_interface& view, top_page_factory& pages);
    // Stops every worker (see close).
    ~MainPage();
    MainPage(const MainPage&) = delete;
    MainPage& operator=(const MainPage&) = delete;

    // Reads the four default files in order (each missing or unreadable one gives its built-in
    // defaults), builds the five top pages once each and shows the first item's page. Throws
    // page_load_error when a page cannot be built.
    void page_loaded();

    // The user chose the navigation item with this text.
    void Nav_view_SelectionChanged(const std::string& selected_text);

    // The window is closing: every unit in the lists is destroyed (it leaves the multiplexers and
    // clocks it joined and stops its port), then the clocks' pollers and the multiplexer's worker
    // are stopped and joined, so no thread is left running. Later calls do nothing.
    void close();

private:
    void build_top_pages();
    template <class Build>
    void build_top_page(std::size_t item, ui_interface*& field, Build&& build);

    main_page_view_interface& view_;
    top_page_factory& pages_;

    debug_log dbg_log;
    observable_collection<DataModels::material_safety_group_item> material_safety_group_defaults;
    observable_collection<DataModels::position_safety_group_item> position_safety_group_defaults;
    DataModels::material_db material;
    clipboard_list clipboard;
    std::shared_ptr<DataModels::application_settings> app_settings;
    DataModels::calibration_activation calib_activation;
    firing_unit_list firing_units;
    interface_unit_list interface_units;
    // Made after the navigation items, in this order; their workers start in their constructors.
    std::unique_ptr<unit_protocol_mux> firing_units_mux;
    std::unique_ptr<fsk_timecode_mux> fsk_mux;
    std::unique_ptr<smpte_timecode_mux> smpte_mux;

    // The top pages belong to the view's content area; these only name them.
    ui_interface* interface_units_page = nullptr;
    ui_interface* firing_units_page = nullptr;
    ui_interface* script_editing_page = nullptr;
    ui_interface* firing_page = nullptr;
    ui_interface* app_settings_page = nullptr;

    bool closed_ = false;  // UI thread only
};

}  // namespace Skorvan
