#include "design/script_editing_page.h"

#include <algorithm>
#include <string>

namespace Skorvan {

ScriptEditingPage::ScriptEditingPage(debug_log& dbg_log, navigation_menu& menu, navigation_menu& scripts_menu,
                                     script_page_factory& factory, page_services services, executor& background)
    : dbg_log_(dbg_log), menu_(menu), sp_(dbg_log, scripts_menu, factory, services, background)
{
}

void ScriptEditingPage::becomes_active()
{
    if (ui_interface* shown = menu_.host().shown_page()) {
        shown->becomes_active();
        return;
    }
    // The first showing: the scripts, chosen the way the user would.
    show_scripts();
}

void ScriptEditingPage::becomes_inactive()
{
    if (ui_interface* shown = menu_.host().shown_page()) {
        shown->becomes_inactive();
    }
}

void ScriptEditingPage::destroy() { dbg_log_.log("Design: destroy is not supported"); }

// The three pages of fixed text are found by their text; any other entry shows the scripts when
// it is the scripts entry and otherwise leaves the content as it is (the shown page is still told
// inactive and then active again).
void ScriptEditingPage::nav_view_selection_changed(std::size_t index)
{
    navigation_host& host = menu_.host();
    const navigation_item& chosen = host.items().at(index);
    const bool known_text = std::any_of(design_area_items.begin(), design_area_items.end(), [&](const auto& item) {
        return item.field != nav_view_item_scripts && item.text == chosen.text;
    });
    if (!known_text && chosen.object_name == nav_view_item_scripts) {
        host.item_selected(index);
        return;
    }
    host.selection_changed(known_text ? chosen.text : std::string());
}

void ScriptEditingPage::new_script_pressed()
{
    show_scripts();
    sp_.new_script_pressed();
}

completion<void> ScriptEditingPage::open_script_pressed()
{
    show_scripts();
    return sp_.open_script_pressed();
}

void ScriptEditingPage::show_scripts()
{
    const auto& items = menu_.host().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].object_name == nav_view_item_scripts) {
            menu_.select_item(i);
            return;
        }
    }
}

}  // namespace Skorvan
