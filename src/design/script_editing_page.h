#pragma once

// The design area ("Design" in the main window): a navigation view of its own over the open
// scripts, the materials database, the material safety groups and the position safety-group
// defaults, with the buttons for a new and an opened script. Being shown or hidden is passed on
// to the page it shows; its first showing shows the scripts.
//
//     ScriptEditingPage area(dbg_log, menu, scripts_menu, factory, services, background);
//     menu.set_item_page(1, ...);         // the materials and safety-group pages, built by the view
//     area.becomes_active();              // selects the scripts entry
//     area.new_script_pressed();          // a new script page, shown
//
// The logic links no Qt: the view builds the materials and safety-group pages (widgets with their
// own logic) and the scripts list's menu.

#include "design/scripts_page.h"
#include "model/debug_log.h"
#include "platform/navigation_host.h"
#include "platform/ui_interface.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Skorvan {

struct design_area_item {
    std::string_view field;
    std::string_view text;
    char32_t icon_glyph;  // of design_glyph_font
    std::optional<std::string_view> header;
};

inline constexpr std::string_view nav_view_item_scripts = "nav_view_item_scripts";

// The entries in their navigation order. The scripts entry is recognised by its field, the others
// by their text.
inline constexpr std::array<design_area_item, 4> design_area_items{{
    {nav_view_item_scripts, "Scripts", U'\uF584', std::nullopt},
    {"nav_view_item_materials", "Materials", U'\uF259', "Manage Materials"},
    {"nav_view_item_material_safety_groups", "Material Safety Groups", U'\uEC26', "Material Safety Groups"},
    {"nav_view_item_position_safety_groups", "Position Safety Group Defaults", U'\uEC26', "Position Safety Group Defaults"},
}};

class ScriptEditingPage final : public ui_interface {
public:
    // `menu` holds the four entries in design_area_items order (the view adds them with their
    // pages); `scripts_menu` is the scripts list's own menu, empty.
    ScriptEditingPage(debug_log& dbg_log, navigation_menu& menu, navigation_menu& scripts_menu,
                      script_page_factory& factory, page_services services, executor& background);
    ScriptEditingPage(const ScriptEditingPage&) = delete;
    ScriptEditingPage& operator=(const ScriptEditingPage&) = delete;

    // ui_interface.
    std::int32_t get_sort_value() override { return 0; }
    // The main page shows no header above the design area.
    std::string get_display_name() override { return {}; }
    void becomes_active() override;
    void becomes_inactive() override;
    // The area lives as long as the process: this is never called, and only noted.
    void destroy() override;

    // The menu's selection handler, given the chosen entry.
    void nav_view_selection_changed(std::size_t index);
    void new_script_pressed();
    completion<void> open_script_pressed();

    scripts_page& sp() { return sp_; }
    navigation_menu& menu() const { return menu_; }

private:
    void show_scripts();

    debug_log& dbg_log_;
    navigation_menu& menu_;
    scripts_page sp_;
};

}  // namespace Skorvan
