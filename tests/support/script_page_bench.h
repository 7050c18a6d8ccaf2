#pragma once

// The design area and its script pages on fakes: a manual UI thread and background pool, scripted
// dialogs, pickers, print manager and random bytes, menus without widgets, and recording views.
// The factory keeps every page it made (as a page's widget would) with its recording view, so a
// test can look at a page after it was closed.
//
//     script_page_bench bench;
//     bench.area.becomes_active();             // the scripts are shown
//     bench.area.new_script_pressed();         // a "New script" entry, selected
//     auto& page = bench.page(0);
//     bench.view(0).texts["ff_id_text_block"];
//     page.close_script_pressed();
//
// The materials and safety-group entries hold recording pages writing to `journal`.

#include "design/script_editing_page.h"
#include "design/script_page.h"
#include "design/script_page_factory.h"
#include "model/application_settings.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "support/manual_executor.h"
#include "support/manual_time_source.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"
#include "support/recording_navigation_menu.h"
#include "support/recording_page.h"
#include "support/recording_script_page_view.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/scripted_print_manager.h"
#include "support/scripted_random_source.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::testing {

// Makes pages with the bench's shared objects and a recording view each, and keeps them.
class recording_script_page_factory final : public script_page_factory {
public:
    // The view first, so the page (which may still unregister from the view's printing canvas)
    // goes before it.
    struct made {
        std::unique_ptr<recording_script_page_view> view;
        std::shared_ptr<script_page> page;
        std::optional<DataModels::script_file> file;
    };

    recording_script_page_factory(debug_log& dbg_log,
                                  observable_collection<DataModels::material_safety_group_item>& material_groups,
                                  observable_collection<DataModels::position_safety_group_item>& position_groups,
                                  DataModels::material_db& material, DataModels::application_settings& app_settings,
                                  clipboard_list& clipboard, const script_page_services& services)
        : dbg_log_(dbg_log), material_groups_(material_groups), position_groups_(position_groups), material_(material),
          app_settings_(app_settings), clipboard_(clipboard), services_(services)
    {
    }

    made_script_page make_script_page(script_events& events, std::optional<DataModels::script_file> file) override
    {
        auto page = std::make_shared<script_page>(dbg_log_, events, material_groups_, position_groups_, material_,
                                                  app_settings_, file, clipboard_, services_);
        auto view = std::make_unique<recording_script_page_view>();
        page->attach_view(view.get());
        page->page_is_loaded();
        pages.push_back(made{std::move(view), page, std::move(file)});
        return made_script_page{page, nullptr};
    }

    std::vector<made> pages;

private:
    debug_log& dbg_log_;
    observable_collection<DataModels::material_safety_group_item>& material_groups_;
    observable_collection<DataModels::position_safety_group_item>& position_groups_;
    DataModels::material_db& material_;
    DataModels::application_settings& app_settings_;
    clipboard_list& clipboard_;
    const script_page_services& services_;
};

// The shared objects and fakes a script page runs on, whoever makes the page.
struct script_page_fakes {
    script_page_fakes()
    {
        for (std::int32_t number = 0; number < 4; ++number) {
            position_groups.add(std::make_shared<DataModels::position_safety_group_item>(number));
            material_groups.add(std::make_shared<DataModels::material_safety_group_item>(number));
        }
        random.script({0x34, 0x12, 0xAB, 0xCD});
    }

    debug_log log;
    manual_wait_clock clock;
    manual_ui_dispatcher ui{clock};
    manual_monotonic_time_source monotonic;
    manual_executor background;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    scripted_logic_dialog_service logic_dialogs;
    scripted_print_manager printing;
    scripted_random_source random;
    observable_collection<DataModels::material_safety_group_item> material_groups;
    observable_collection<DataModels::position_safety_group_item> position_groups;
    DataModels::material_db material;
    DataModels::application_settings app_settings;
    clipboard_list clipboard;
    script_page_services services{page_services{ui, dialogs, pickers, logic_dialogs, &printing},
                                  monotonic,
                                  background,
                                  random,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  {}};
};

struct script_page_bench : script_page_fakes {
    script_page_bench()
    {
        menu.selection_handler = [this](std::size_t index) { area.nav_view_selection_changed(index); };
        scripts_menu.selection_handler = [this](std::size_t index) { area.sp().nav_view_selection_changed(index); };
        for (const auto& entry : design_area_items) {
            navigation_item item{std::string(entry.field), std::string(entry.text), "Segoe MDL2 Assets", entry.icon_glyph,
                                 entry.header ? std::optional<std::string>(*entry.header) : std::nullopt};
            ui_interface* contract = &materials_page;
            if (entry.field == nav_view_item_scripts) {
                contract = &area.sp();
            } else if (entry.field == "nav_view_item_material_safety_groups") {
                contract = &material_groups_page;
            } else if (entry.field == "nav_view_item_position_safety_groups") {
                contract = &position_groups_page;
            }
            menu.add_item(std::move(item), contract);
        }
    }

    ~script_page_bench()
    {
        background.run_all();
        ui.run_until_idle();
    }

    // The design area shows its scripts and a new script is made (the n-th page of the bench).
    script_page& new_script()
    {
        area.new_script_pressed();
        return *factory.pages.back().page;
    }

    script_page& page(std::size_t n) { return *factory.pages.at(n).page; }
    recording_script_page_view& view(std::size_t n) { return *factory.pages.at(n).view; }
    std::size_t entry_of(const script_page& shown) { return *scripts_menu.host().index_of(&shown); }
    ui_interface* shown_script() { return scripts_menu.host().shown_page(); }

    // Selects the design area's entry with this field, as the user would.
    void choose(std::string_view field)
    {
        const auto& items = menu.host().items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].object_name == field) {
                menu.select_item(i);
            }
        }
    }

    page_journal journal;
    recording_page materials_page{"materials", journal};
    recording_page material_groups_page{"material_groups", journal};
    recording_page position_groups_page{"position_groups", journal};
    recording_navigation_menu menu;
    recording_navigation_menu scripts_menu;
    recording_script_page_factory factory{log, material_groups, position_groups, material, app_settings, clipboard, services};
    ScriptEditingPage area{log, menu, scripts_menu, factory, services.pages, background};
};

}  // namespace Skorvan::testing
