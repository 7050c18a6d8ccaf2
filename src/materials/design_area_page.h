#pragma once

#include "platform/navigation_host.h"
#include "platform/ui_interface.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace Skorvan {

struct design_area_item {
    std::string_view field;
    std::string_view text;
    char32_t icon_glyph;  // of the "Segoe MDL2 Assets" font
    std::optional<std::string_view> header;
};

// The pages of the design area that exist so far, in their navigation order.
inline constexpr std::array<design_area_item, 3> design_area_items{{
    {"nav_view_item_materials", "Materials", U'\uF259', "Manage Materials"},
    {"nav_view_item_material_safety_groups", "Material Safety Groups", U'\uEC26', "Material Safety Groups"},
    {"nav_view_item_position_safety_groups", "Position Safety Group Defaults", U'\uEC26', "Position Safety Group Defaults"},
}};

// The design area until the script editing page takes its place: a page with a navigation view of
// its own. Being shown or hidden is passed on to the page it shows; the first time it is shown it
// shows its first page.
class design_area_page final : public ui_interface {
public:
    // `show_first_item` selects the first item the way the user would, so the list shows it.
    design_area_page(navigation_host& navigation, std::function<void()> show_first_item);

    std::int32_t get_sort_value() override { return 0; }
    // The main page shows no header above the design area.
    std::string get_display_name() override { return {}; }
    void becomes_active() override;
    void becomes_inactive() override;
    void destroy() override {}

private:
    navigation_host& navigation_;
    std::function<void()> show_first_item_;
};

}  // namespace Skorvan
