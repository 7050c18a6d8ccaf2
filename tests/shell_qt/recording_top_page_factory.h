/*
 * Stands in for the builders of the five top pages. A build call first notes the addresses of the
 * objects it was handed, then goes through one private helper, which logs the page type, throws if
 * a test chose that type to fail, and otherwise returns a new bare widget. Tests read the public
 * fields afterwards. The noted objects stay owned by the caller, while the journal belongs to the
 * factory and is lent to the pages by reference, so the factory has to outlive their use of it.
 */
#pragma once

// A top page factory for main page tests: each page records its contract calls in one journal,
// and the factory notes which shared objects each page was given.

#include "model/application_settings.h"
#include "support/recording_page.h"
#include "shell/top_page_factory.h"

#include <QWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class recording_widget_page final : public QWidget, public recording_page {
public:
    recording_widget_page(std::string name, page_journal& journal) : recording_page(std::move(name), journal) {}
};

class recording_top_page_factory final : public top_page_factory {
public:
    page_journal journal;
    // Page types in the order of the build calls, repeats included. A type that throws is listed
    // too, because make() adds it before the check.
    std::vector<std::string> built;
    // Page type that throws when built, to test a page that cannot be built.
    std::string failing_page;

    // What the pages were given.
    const void* log_seen = nullptr;
    // Equal addresses collapse in a set, so a size of 1 after several builds shows that the pages
    // share one object. Two different fsk multiplexers for the interface units page and the firing
    // page would leave 2 entries in fsk_seen.
    std::set<const void*> calib_seen, mux_seen, fsk_seen, smpte_seen, settings_seen, firing_lists_seen, interface_lists_seen;
    // These five stay null until the script editing page is built, and another build of it
    // overwrites them.
    observable_collection<DataModels::material_safety_group_item>* material_groups = nullptr;
    observable_collection<DataModels::position_safety_group_item>* position_groups = nullptr;
    DataModels::material_db* materials = nullptr;
    DataModels::application_settings* settings = nullptr;
    clipboard_list* clipboard = nullptr;

    navigation_page build_interface_units_page(debug_log& dbg_log, DataModels::calibration_activation& calib,
                                               unit_protocol_mux& mux, fsk_timecode_mux& fsk, smpte_timecode_mux& smpte,
                                               interface_unit_list& interface_units) override
    {
        log_seen = &dbg_log;
        calib_seen.insert(&calib);
        mux_seen.insert(&mux);
        fsk_seen.insert(&fsk);
        smpte_seen.insert(&smpte);
        interface_lists_seen.insert(&interface_units);
        return make("InterfaceUnitsPage", "interface_units");
    }
    navigation_page build_firing_units_page(debug_log&, DataModels::calibration_activation& calib, unit_protocol_mux& mux,
                                            firing_unit_list& firing_units) override
    {
        calib_seen.insert(&calib);
        mux_seen.insert(&mux);
        firing_lists_seen.insert(&firing_units);
        return make("FiringUnitsPage", "firing_units");
    }
    navigation_page build_script_editing_page(debug_log&,
                                              observable_collection<DataModels::material_safety_group_item>& material_defaults,
                                              observable_collection<DataModels::position_safety_group_item>& position_defaults,
                                              DataModels::material_db& material, DataModels::application_settings& app_settings,
                                              clipboard_list& clip) override
    {
        material_groups = &material_defaults;
        position_groups = &position_defaults;
        materials = &material;
        settings = &app_settings;
        clipboard = &clip;
        // The set compares these settings with those of the firing and settings pages; the pointer
        // above lets a test work on them.
        settings_seen.insert(&app_settings);
        return make("ScriptEditingPage", "design");
    }
    navigation_page build_firing_page(debug_log&, DataModels::application_settings& app_settings, unit_protocol_mux& mux,
                                      firing_unit_list& firing_units, interface_unit_list& interface_units,
                                      fsk_timecode_mux& fsk, smpte_timecode_mux& smpte) override
    {
        settings_seen.insert(&app_settings);
        mux_seen.insert(&mux);
        firing_lists_seen.insert(&firing_units);
        interface_lists_seen.insert(&interface_units);
        fsk_seen.insert(&fsk);
        smpte_seen.insert(&smpte);
        return make("FiringPage", "firing");
    }
    navigation_page build_app_settings_page(debug_log&, DataModels::calibration_activation& calib,
                                            DataModels::application_settings& app_settings) override
    {
        calib_seen.insert(&calib);
        settings_seen.insert(&app_settings);
        return make("AppSettingsPage", "settings");
    }

private:
    // `type` is matched against failing_page, while `name` goes to the page itself, as with
    // "ScriptEditingPage" and "design". Builders call this last, so what they noted survives a
    // throw.
    navigation_page make(const std::string& type, std::string name)
    {
        built.push_back(type);
        if (type == failing_page) {
            throw std::runtime_error("this page cannot be built");
        }
        // It has no Qt parent and is not stored here, so releasing it is up to whoever receives
        // the navigation_page.
        auto* page = new recording_widget_page(std::move(name), journal);
        return navigation_page{page, page};
    }
};

}  // namespace Skorvan::testing
